/*
 * Reads the advert settings from JSON into one shared record that the ad manager consults. load
 * reads the file and hands its text to parse, which demands every known field with the right type
 * and refuses unknown ones; the first problem is thrown as a Fault and leaves parse as a
 * LoadError. A bad file yields a default record whose button and banner switches are off, and
 * shipped makes the same fallback for a missing one. The static at the end registers load with the
 * asset store, which shipped then asks by name.
 */
#include "game/ads/Ad_Configs.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace vantage::game {
namespace {

// Thrown by the readers below and caught in parse, so it stays inside this file. place is a path
// into the document, such as /AdDelay or /RatingPopInLevels/1.
struct Fault {
    std::string place, reason;
};

[[noreturn]] void fail(const std::string& place, const std::string& reason) {
    throw Fault{place, reason};
}

// Makes each field that is read compulsory. The result refers into doc, which must outlive it;
// fail does not return, so the end iterator is not dereferenced.
const Json& need(const Json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end()) fail(std::string("/") + key, "missing");
    return *it;
}

// The range is tested on the 64-bit value before narrowing, so 3000000000 is refused instead of
// being cut to fit. 3.0 is refused too, since the library holds it as a floating-point number.
int readInt(const Json& doc, const char* key) {
    const Json& v = need(doc, key);
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        fail(std::string("/") + key, "must be a whole number");
    return v.get<int>();
}

// Whole numbers are accepted as well. The 1e30 limit lies well under the largest float, about
// 3.4e38, so the narrowing from double cannot give infinity.
float readFloat(const Json& doc, const char* key) {
    const Json& v = need(doc, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1e30)
        fail(std::string("/") + key, "must be a number");
    return v.get<float>();
}

std::string readText(const Json& doc, const char* key) {
    const Json& v = need(doc, key);
    if (!v.is_string()) fail(std::string("/") + key, "must be text");
    return v.get<std::string>();
}

// An empty list is valid. One bad item rejects the whole list, and its index goes into the place,
// so the error points at the item.
std::vector<int> readInts(const Json& doc, const char* key) {
    const Json& v = need(doc, key);
    if (!v.is_array()) fail(std::string("/") + key, "must be a list of whole numbers");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& item = v[i];
        if (!item.is_number_integer() || item.get<int64_t>() < INT32_MIN ||
            item.get<int64_t>() > INT32_MAX)
            fail(std::string("/") + key + "/" + std::to_string(i), "must be a whole number");
        out.push_back(item.get<int>());
    }
    return out;
}

std::vector<std::string> readTexts(const Json& doc, const char* key) {
    const Json& v = need(doc, key);
    if (!v.is_array()) fail(std::string("/") + key, "must be a list of texts");
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            fail(std::string("/") + key + "/" + std::to_string(i), "must be text");
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

// Entry i must name the value i, by its name: the tables are indexed by value.
template <typename Entry, typename Enum>
std::vector<Entry> readTable(const Json& doc, const char* key, const char* valueKey, int count,
                             const char* (*nameOf)(Enum)) {
    // The length must match the enum exactly, and each entry must hold the two named keys and
    // nothing else. Entry 4 of M_Ad_ButtonAction, for example, must be named Lvl_Win because
    // Actiontype value 4 has that name; a swapped pair fails instead of switching the wrong
    // action.
    const Json& v = need(doc, key);
    const std::string at = std::string("/") + key;
    if (!v.is_array() || int(v.size()) != count)
        fail(at, "must list exactly " + std::to_string(count) + " entries, one per value");
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) {
        const Json& e = v[size_t(i)];
        const std::string place = at + "/" + std::to_string(i);
        if (!e.is_object() || e.size() != 2 || !e.contains(valueKey) || !e.contains("IsActive"))
            fail(place, std::string("must be {\"") + valueKey + "\": name, \"IsActive\": bool}");
        const std::string expected = nameOf(Enum(i));
        if (!e[valueKey].is_string() || e[valueKey].get<std::string>() != expected)
            fail(place + "/" + valueKey, "must be " + expected + " (entry " + std::to_string(i) +
                                             " switches the value " + std::to_string(i) + ")");
        if (!e["IsActive"].is_boolean()) fail(place + "/IsActive", "must be true or false");
        Entry entry;
        // The two entry types name their enum field differently, and if constexpr compiles just
        // the branch that fits Entry.
        if constexpr (std::is_same_v<Entry, Ad_ButtonAction>)
            entry.CurrentAction = Enum(i);
        else
            entry.CurrentPage = Enum(i);
        entry.IsActive = e["IsActive"].get<bool>();
        out.push_back(entry);
    }
    return out;
}

// Must stay in step with parse. A field read there but not listed here makes every file fail, as
// missing or as unknown; one listed here but not read would be accepted and ignored.
const std::set<std::string>& knownKeys() {
    static const std::set<std::string> keys = {"CurrentVersion",
                                               "AdDelay",
                                               "LastAdShownTime",
                                               "IsDebugOn",
                                               "IsAdsOn",
                                               "IsMenuAdOn",
                                               "WatchToUnlockPopList_LC",
                                               "WatchToUnlockPopList_LF",
                                               "RatingPopInLevels",
                                               "SharingPopInLevels",
                                               "GiftPopInLevels",
                                               "GiftBoxCoinsList",
                                               "MenuAdImgLink",
                                               "MenuAdLinkTo",
                                               "ExitAdImgLink",
                                               "ExitAdLinkTo",
                                               "MenuAdUrl",
                                               "MgImgLinkList",
                                               "MgLinkToList",
                                               "M_Ad_ButtonAction",
                                               "M_Ad_BannerAtPage",
                                               "RotationAdsList",
                                               "RotationVideoAdsList",
                                               "RotationBannerAdsList",
                                               "AdPriorityList",
                                               "AdStartFromlvl"};
    return keys;
}

}  // namespace

// Fills both tables with one entry per value, so lookups by enum value also work on a record that
// was not loaded from a file.
Ad_Configs::Ad_Configs() {
    for (int i = 0; i < kActionCount; ++i)
        M_Ad_ButtonAction.push_back({AdManager::Actiontype(i), false});
    for (int i = 0; i < kPageCount; ++i)
        M_Ad_BannerAtPage.push_back({AdManager::PageType(i), false});
}

Ad_Configs::~Ad_Configs() = default;

// Resets to fixed values, not to the file's. CurrentVersion, GiftBoxCoinsList, AdPriorityList and
// AdStartFromlvl keep what they had. An AdDelay of 0 leaves no pause between interstitial
// occasions.
void Ad_Configs::InitValues() {
    AdDelay = 0;
    LastAdShownTime = 0;
    IsDebugOn = 1;
    IsAdsOn = 1;
    IsMenuAdOn = 1;
    WatchToUnlockPopList_LC.clear();
    WatchToUnlockPopList_LF.clear();
    GiftPopInLevels.clear();
    RatingPopInLevels = {2, 5};
    SharingPopInLevels = {50};
    MenuAdImgLink.clear();
    MenuAdLinkTo.clear();
    ExitAdImgLink.clear();
    ExitAdLinkTo.clear();
    MenuAdUrl.clear();
    MgImgLinkList.clear();
    MgLinkToList.clear();
    // Logs the table as it stood before the reset below.
    std::ostringstream table;
    for (const auto& e : M_Ad_ButtonAction)
        table << ' ' << AdManager::name(e.CurrentAction) << '=' << e.IsActive;
    Log::info("button actions =", table.str());
    Log::info("count=", M_Ad_ButtonAction.size());
    // The reset switches entries 4, 5 and 6; a shorter table is left alone.
    for (auto& e : M_Ad_ButtonAction)
        e.IsActive = false;
    // Lvl_Fail, value 5, is the higher of the two indexes, so a size above 5 covers both.
    if (M_Ad_ButtonAction.size() > size_t(AdManager::Actiontype::Lvl_Fail)) {
        M_Ad_ButtonAction[size_t(AdManager::Actiontype::Lvl_Win)].IsActive = true;
        M_Ad_ButtonAction[size_t(AdManager::Actiontype::Lvl_Fail)].IsActive = true;
    }
    for (auto& e : M_Ad_BannerAtPage)
        e.IsActive = false;
    if (M_Ad_BannerAtPage.size() > size_t(AdManager::PageType::Pause))
        M_Ad_BannerAtPage[size_t(AdManager::PageType::Pause)].IsActive = true;
    RotationAdsList = {1, 2, 3};
    RotationVideoAdsList = {1, 2, 3};
    RotationBannerAdsList = {1, 2, 3};
}

// Fills a local record and returns it once every field has passed, so callers get a complete
// record or an error, not a half-read one.
LoadResult<Ad_Configs> Ad_Configs::parse(std::string_view text, const std::string& file) {
    auto parsed = parseJson(text, file);
    if (!parsed) return parsed.error();
    const Json& doc = *parsed;
    if (!doc.is_object()) return LoadError(file, "", "must be a JSON object");
    try {
        // Unknown names are refused before any field is read, so a misspelt one is reported by its
        // own name, not as the missing one.
        for (const auto& [key, value] : doc.items())
            if (!knownKeys().count(key)) fail("/" + key, "unknown field");
        Ad_Configs r;
        r.CurrentVersion = readText(doc, "CurrentVersion");
        r.AdDelay = readInt(doc, "AdDelay");
        r.LastAdShownTime = readFloat(doc, "LastAdShownTime");
        r.IsDebugOn = readInt(doc, "IsDebugOn");
        r.IsAdsOn = readInt(doc, "IsAdsOn");
        r.IsMenuAdOn = readInt(doc, "IsMenuAdOn");
        r.WatchToUnlockPopList_LC = readInts(doc, "WatchToUnlockPopList_LC");
        r.WatchToUnlockPopList_LF = readInts(doc, "WatchToUnlockPopList_LF");
        r.RatingPopInLevels = readInts(doc, "RatingPopInLevels");
        r.SharingPopInLevels = readInts(doc, "SharingPopInLevels");
        r.GiftPopInLevels = readInts(doc, "GiftPopInLevels");
        r.GiftBoxCoinsList = readInts(doc, "GiftBoxCoinsList");
        r.MenuAdImgLink = readText(doc, "MenuAdImgLink");
        r.MenuAdLinkTo = readText(doc, "MenuAdLinkTo");
        r.ExitAdImgLink = readText(doc, "ExitAdImgLink");
        r.ExitAdLinkTo = readText(doc, "ExitAdLinkTo");
        r.MenuAdUrl = readText(doc, "MenuAdUrl");
        r.MgImgLinkList = readTexts(doc, "MgImgLinkList");
        r.MgLinkToList = readTexts(doc, "MgLinkToList");
        // AdManager::name is overloaded; the enum given as template argument selects the matching
        // overload.
        r.M_Ad_ButtonAction = readTable<Ad_ButtonAction, AdManager::Actiontype>(
            doc, "M_Ad_ButtonAction", "CurrentAction", kActionCount, &AdManager::name);
        r.M_Ad_BannerAtPage = readTable<Ad_BannerAtPage, AdManager::PageType>(
            doc, "M_Ad_BannerAtPage", "CurrentPage", kPageCount, &AdManager::name);
        r.RotationAdsList = readInts(doc, "RotationAdsList");
        r.RotationVideoAdsList = readInts(doc, "RotationVideoAdsList");
        r.RotationBannerAdsList = readInts(doc, "RotationBannerAdsList");
        r.AdPriorityList = readInts(doc, "AdPriorityList");
        r.AdStartFromlvl = readInt(doc, "AdStartFromlvl");
        return r;
    } catch (const Fault& f) {
        return LoadError(file, f.place, f.reason);
    }
}

// A null result means the file was not found. A file that exists but cannot be read or parsed
// gives a default record and an error in the log.
std::shared_ptr<Ad_Configs> Ad_Configs::load(const std::string& name) {
    const std::string path = Assets::path("ads/" + name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto* record = new Ad_Configs();
    auto text = readRegularFile(path, kMaxFileBytes);
    auto parsed = text ? parse(*text, path) : LoadResult<Ad_Configs>(text.error());
    if (parsed)
        *record = std::move(*parsed);
    else
        Log::error(parsed.error().what(), "; every advert switch stays off");
    Log::info("Ad_Configs ", name, " created");
    Log::info("Ad_Configs ", name, " enabled");
    // The record is torn down with the asset cache, at the end of the run.
    // A cache emptied while the program exits has no log left to write to.
    return std::shared_ptr<Ad_Configs>(record, [name](Ad_Configs* r) {
        if (Engine::exists()) {
            Log::info("Ad_Configs ", name, " disabled");
            Log::info("Ad_Configs ", name, " destroyed");
        }
        // Outside the engine test, because the memory must be released even when nothing can be
        // logged.
        delete r;
    });
}

// Does not return null, which AdManager relies on: it dereferences the result unchecked.
std::shared_ptr<Ad_Configs> Ad_Configs::shipped() {
    if (auto record = Assets::get<Ad_Configs>("Ad_Configs")) return record;
    Log::error(Assets::path("ads/Ad_Configs.json"), ": missing; every advert switch stays off");
    auto fallback = std::make_shared<Ad_Configs>();
    // The cache must own the fallback: AdManager::configs returns a reference taken from a
    // temporary pointer, which would dangle if nothing else held the record.
    Assets::add<Ad_Configs>("Ad_Configs", fallback);
    return fallback;
}

namespace {
// The initializer exists for its side effect, registering load for this type; the value itself is
// not read, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Ad_Configs>(&Ad_Configs::load);
    return true;
}();
}  // namespace

}  // namespace vantage::game
