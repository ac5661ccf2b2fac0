/*
 * Downloads an XML document of settings, writes its sections into the ad record and then fetches
 * the pictures it names. start() launches the routine that loads the document through DataHandler;
 * the sections are then applied in a fixed order. The parsing helpers throw LoadError with the
 * place of the fault, and ReadAllCommonXmlData hands that back as a result, with no undo of values
 * already written. The record and the picture slots come from the ad manager when it offers them.
 * The pictures load in a second routine that spans frames, so it looks both up again as it goes.
 */
#include "game/config/XMLReader.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/ui/PictureDecoder.h"

namespace vantage::game {

Ref<XMLReader> XMLReader::Instance;
AdManagerLink XMLReader::adManager;

VANTAGE_REGISTER(XMLReader, [](auto&) {})

namespace {

constexpr const char* kDocument = "remote configuration document";

// Server text as one log line: control characters become spaces, so a
// document cannot forge lines of its own, and long text is cut.
std::string printable(std::string_view text, size_t cap = 200) {
    std::string out(text.substr(0, cap));
    // The cast matters where char is signed: bytes of 0x80 and above would compare as negative and
    // be blanked, which would break UTF-8 text.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > cap) out += " ...";
    return out;
}

std::string place(const pugi::xml_node& node, const char* attribute = nullptr) {
    std::string p = std::string("GameData/") + node.name();
    if (attribute) p += std::string("@") + attribute;
    return p;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first: " +12 "
// reads as 12. It must also consume the whole text, so "12a" is a fault, as are an empty value and
// a number too large for int.
int parseInt(const pugi::xml_node& node, const char* name, std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw LoadError(kDocument, place(node, name),
                        "'" + printable(text) + "' is not a whole number");
    return value;
}

// Tests presence alone: an attribute with an empty value passes here, and it is parseInt that
// rejects it for numbers.
pugi::xml_attribute required(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) throw LoadError(kDocument, place(node, name), "required attribute missing");
    return a;
}

int readInt(const pugi::xml_node& node, const char* name) {
    return parseInt(node, name, required(node, name).value());
}

// Items joined by "_"; every item, an empty one too, must be a whole number.
std::vector<int> readList(const pugi::xml_node& node, const char* name) {
    const std::string_view text = required(node, name).value();
    std::vector<int> out;
    size_t from = 0;
    while (true) {
        const size_t cut = text.find('_', from);
        // On the last item cut is npos, and substr limits the oversized count to the end of the
        // text. "3_5_8" gives 3, 5, 8; "3__5" throws on the empty middle item, and so does an
        // empty attribute, so a returned list has at least one item.
        out.push_back(parseInt(node, name, text.substr(from, cut - from)));
        if (cut == std::string_view::npos) break;
        from = cut + 1;
    }
    return out;
}

void append(std::vector<int>& to, const std::vector<int>& items) {
    to.insert(to.end(), items.begin(), items.end());
}

// A section behind a root marker: none without the marker, a fault when the
// marker names no element.
pugi::xml_node marked(const pugi::xml_node& root, const char* name) {
    // The marker is an attribute of the root with the same name as the child element. The empty
    // node returned without it tests false, so the caller's if skips the section.
    if (!root.attribute(name)) return {};
    const pugi::xml_node node = root.child(name);
    if (!node)
        throw LoadError(kDocument, std::string("GameData@") + name, "marker without its element");
    return node;
}

template <typename Entry>
void applySwitches(std::vector<Entry>& table, const pugi::xml_node& node, const char* name) {
    // The list is parsed in full and its length checked before the table changes, so a fault here
    // leaves the table as it was. A shorter list is allowed: "1_0" on a table of five sets the
    // first two entries and leaves the other three. A number other than 1 switches the entry off.
    const std::vector<int> items = readList(node, name);
    if (items.size() > table.size())
        throw LoadError(kDocument, place(node, name),
                        std::to_string(items.size()) + " switches for a table of " +
                            std::to_string(table.size()));
    for (size_t i = 0; i < items.size(); ++i)
        table[i].IsActive = items[i] == 1;
}

void applied(const char* section) {
    Log::info("remote configuration: ", section, " applied");
}

}  // namespace

void XMLReader::awake() {
    Instance = this;
}

void XMLReader::onDestroy() {
    // Another reader may have taken over Instance in its awake(); that one must stay registered
    // when this one goes.
    if (Instance.get() == this) Instance.reset();
}

void XMLReader::start() {
    IsXmlDataLoaded = false;
    startRoutine(LoadAllCommonXMLNew());
}

Ad_Configs& XMLReader::configs() const {
    if (adManager.M_Ad_Configs)
        if (Ad_Configs* live = adManager.M_Ad_Configs()) return *live;
    return *Ad_Configs::shipped();
}

std::vector<std::shared_ptr<Picture>>& XMLReader::slots() {
    if (adManager.MgImgList)
        if (auto* list = adManager.MgImgList()) return *list;
    return MgImgList;
}

Routine XMLReader::LoadAllCommonXMLNew() {
    // An ad manager that wakes before the next frame has filled in adManager by the time configs()
    // is first asked.
    co_await nextFrame();
    DataHandlerRef = std::make_unique<DataHandler>();
    const RemoteSettings* settings = Engine::current().services().find<RemoteSettings>();
    if (!settings || settings->configUrl.empty()) {
        Log::info("remote configuration: no address set; the shipped settings apply");
        // Set on this early exit as well as at the end, so finished means that the attempt is
        // over, while IsXmlDataLoaded tells whether a document was applied.
        finished = true;
        co_return;
    }
    DataHandlerRef->xmlUrl = settings->configUrl;
    DataHandlerRef->locationUrl = settings->locationUrl;
    DataHandlerRef->limits = requestLimits;
    // Uses the debug setting in force before the download; the document's own Debug section is
    // read later.
    DataHandlerRef->IsShowDebugs = configs().IsDebugOn == 1;
    co_await DataHandlerRef->LoadData();
    const std::string& text = DataHandlerRef->documentText;
    if (!text.empty())
        Log::info("remote configuration document: ", printable(text, kMaxLoggedBytes));
    // MainNode and MoreGamesNode are plain handles into the document's memory, so doc_ must hold
    // the document for as long as they are used.
    doc_ = DataHandlerRef->FinalXmlDoc;
    if (doc_) {
        // Without a GameData element this is a null node: the markers all read as absent, and the
        // pass ends with the fault for the missing AdType element.
        MainNode = doc_->child("GameData");
        const auto read = ReadAllCommonXmlData(configs());
        if (read) {
            IsXmlDataLoaded = true;
            Log::info("remote configuration: document applied");
            if (adManager.LoadFirstScene) adManager.LoadFirstScene();
        } else {
            Log::error(DataHandlerRef->xmlUrl, ": ", read.error().place, ": ", read.error().reason,
                       "; the sections before it stay applied, the rest keep their values");
        }
    }
    finished = true;
}

// The exception stops here, so the start-up routine gets a result it can test and still reaches
// the line that sets finished.
LoadResult<void> XMLReader::ReadAllCommonXmlData(Ad_Configs& record) {
    return catchLoadError([&] { applySections(record); });
}

// Values go straight into the record as they are read. A bad AdStartLvl, for example, stops the
// pass with AdDelay and LastAdShownTime already changed.
void XMLReader::applySections(Ad_Configs& record) {
    const pugi::xml_node root = MainNode;
    if (const pugi::xml_node n = marked(root, "Addelay")) {
        record.AdDelay = readInt(n, "Addelay");
        // With a delay of 30 this is -30, so at clock time 0 the full 30 already count as elapsed.
        record.LastAdShownTime = -float(record.AdDelay);
        record.AdStartFromlvl = readInt(n, "AdStartLvl");
        applied("Addelay");
    }
    if (const pugi::xml_node n = marked(root, "Version")) {
        record.CurrentVersion = required(n, "Version").value();
        applied("Version");
    }
    if (const pugi::xml_node n = marked(root, "PopUpLvls")) {
        record.RatingPopInLevels = readList(n, "RateInLvls");
        record.SharingPopInLevels = readList(n, "ShareInLvls");
        // The gift lists are optional, but once GiftInLvls is present GiftCoins is required.
        // Unlike the two lists above, which are replaced, these are added behind what the record
        // already holds.
        if (n.attribute("GiftInLvls")) {
            append(record.GiftPopInLevels, readList(n, "GiftInLvls"));
            const int coins = readInt(n, "GiftCoins");
            // With coins at 500, a draw of 3 adds a reward of 800.
            for (int i = 0; i < 20; ++i)
                record.GiftBoxCoinsList.push_back(coins + 100 * Random::range(1, 10));
        }
        applied("PopUpLvls");
    }
    if (const pugi::xml_node n = marked(root, "WatchToUnlockPop")) {
        append(record.WatchToUnlockPopList_LC, readList(n, "LCCount"));
        append(record.WatchToUnlockPopList_LF, readList(n, "LFCount"));
        applied("WatchToUnlockPop");
    }
    {
        // This section has no root marker and must be present. The two lists without a presence
        // test are required too; the other two keep the record's values when absent.
        const pugi::xml_node n = root.child("AdType");
        if (!n) throw LoadError(kDocument, "GameData/AdType", "required element missing");
        record.RotationAdsList = readList(n, "RotationType");
        record.RotationVideoAdsList = readList(n, "RotationRewardType");
        if (n.attribute("RotationBannerType"))
            record.RotationBannerAdsList = readList(n, "RotationBannerType");
        if (n.attribute("AdPriority")) record.AdPriorityList = readList(n, "AdPriority");
        applied("AdType");
        // Called once the new rotation and priority lists are in the record, so the index is
        // chosen from them.
        if (adManager.SetInitialAdIndex) adManager.SetInitialAdIndex();
    }
    if (const pugi::xml_node n = marked(root, "AdIn")) {
        applySwitches(record.M_Ad_ButtonAction, n, "pages");
        applySwitches(record.M_Ad_BannerAtPage, n, "BannerAdPages");
        record.IsAdsOn = readInt(n, "AdsOn");
        record.IsMenuAdOn = readInt(n, "MenuAdOn");
        applied("AdIn");
        // Runs before Debug and moregames are read, so a fault in those does not hold the menu
        // back.
        if ((record.IsAdsOn == 0 || record.IsMenuAdOn == 0) && adManager.OpenMenuNow)
            adManager.OpenMenuNow();
    }
    if (const pugi::xml_node n = root.child("Debug")) {
        record.IsDebugOn = readInt(n, "IsOn");
        applied("Debug");
        // Comes after the "applied" line, which is therefore still logged under the previous
        // setting.
        Log::setEnabled(record.IsDebugOn == 1);
    }
    // "KovanAds" and "IP" need nothing here.
    if (const pugi::xml_node n = root.child("moregames")) {
        MoreGamesNode = n;
        const pugi::xml_attribute on = n.attribute("IsMgOn");
        // A missing IsMgOn means off, while a malformed one throws before the old lists are
        // cleared.
        IsMgOn = on && parseInt(n, "IsMgOn", on.value()) == 1;
        record.MgImgLinkList.clear();
        record.MgLinkToList.clear();
        auto& images = slots();
        images.clear();
        if (IsMgOn) {
            for (int i = 1; i <= 10; ++i) {
                const std::string key = "mgImgLink" + std::to_string(i);
                if (const pugi::xml_attribute a = n.attribute(key.c_str()))
                    record.MgImgLinkList.push_back(a.value());
            }
            for (size_t i = 1; i <= record.MgImgLinkList.size(); ++i) {
                const std::string key = "mgLinkto" + std::to_string(i);
                if (const pugi::xml_attribute a = n.attribute(key.c_str()))
                    record.MgLinkToList.push_back(a.value());
            }
        }
        // One empty slot per picture link, so that a link and its picture share an index. A slot
        // stays null until its picture arrives.
        images.assign(record.MgImgLinkList.size(), nullptr);
        applied("moregames");
        // chainRunning keeps a second read from starting another chain beside one that is still
        // waiting for a download.
        if (!record.MgImgLinkList.empty() && !chainRunning) {
            chainRunning = true;
            startRoutine(DownloadImg(0));
        }
    }
}

// Finds another slot that already holds the picture for the same link, or -1. With links A, B, A
// and slot 0 filled, index 2 gives 0. A slot left empty by a failed download does not count, so
// that link is requested again. Index must be within the link list.
int XMLReader::IsFoundMGLink(int Index) {
    const auto& links = configs().MgImgLinkList;
    const auto& images = slots();
    for (int j = 0; j < int(links.size()) && j < int(images.size()); ++j)
        if (j != Index && links[size_t(j)] == links[size_t(Index)] && images[size_t(j)]) return j;
    return -1;
}

Routine XMLReader::DownloadImg(int Index) {
    while (true) {
        // The lists may have been cleared since the chain started.
        if (Index >= int(configs().MgImgLinkList.size()) || Index >= int(slots().size())) break;
        // A copy, because the record's list may change while the request is awaited and the
        // address is still needed for messages afterwards.
        const std::string url = configs().MgImgLinkList[size_t(Index)];
        const int j = IsFoundMGLink(Index);
        NextMGIndex = Index + 1;
        if (j >= 0) {
            // Both slots share one picture, and no second request is made.
            slots()[size_t(Index)] = slots()[size_t(j)];
        } else if (!HttpClient::trustedUrl(url)) {
            Log::error("more games picture ", Index, ": '", printable(url),
                       "' is not an https address; the tile stays hidden");
        } else if (HttpClient* web = Engine::current().services().find<HttpClient>()) {
            // A copy, so the picture size cap does not alter the limits of other requests.
            HttpLimits limits = requestLimits;
            limits.maxBytes = PictureDecoder::kMaxBytes;
            HttpRequestPtr request = web->get(url, limits);
            co_await waitFor(request);
            auto picture =
                request->failed()
                    ? LoadResult<std::shared_ptr<Picture>>(LoadError(url, "", request->error()))
                    : PictureDecoder::decode(request->body, url);
            // The slots may have shrunk during the wait, so the index is tested again before
            // writing. A failed request and a failed decode both leave null here.
            if (Index < int(slots().size())) slots()[size_t(Index)] = picture ? *picture : nullptr;
            if (!picture)
                Log::error("more games picture ", Index, ": ", picture.error().what(),
                           "; the tile stays hidden");
        }
        // The chain goes on as far as there are link targets: with four pictures and two targets
        // it handles indices 0 and 1, then stops.
        if (NextMGIndex >= int(configs().MgLinkToList.size())) break;
        Index = NextMGIndex;
    }
    chainRunning = false;
}

}  // namespace vantage::game
