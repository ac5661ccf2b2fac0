#include <functional>
#include <sstream>

#include "RemoteConfigFixture.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/render/PngFile.h"
#include "support/ScriptServer.h"
#include "support/TempDir.h"

namespace vantage::game {
namespace {

using Reader = RemoteConfigFixture;

// Reads one list of the settings as they ship, picked by a member pointer. The cache is cleared
// first because a reader may have changed the cached object, and the list is copied out before the
// cache is cleared again.
std::vector<int> shippedList(std::vector<int> Ad_Configs::*list) {
    Assets::clearCache();
    std::vector<int> v = (*Ad_Configs::shipped()).*list;
    Assets::clearCache();
    return v;
}

TEST_F(Reader, LocationRuleDropsTheDocumentOnlyForTheCountry) {
    struct Case {
        const char* name;
        const char* answer;  // null: the look-up fails
        const char* ip;      // the document's IP element, or ""
        bool used;
    };
    // The document is dropped only if the look-up's answer contains the country's name and the
    // document switches the rule on. The name is searched for as plain text, so Indiana matches as
    // well. A failed look-up counts as being elsewhere.
    const Case cases[] = {
        {"named, switch on", R"({"country":"India"})", R"(<IP On="1"/>)", false},
        {"named, switch off", R"({"country":"India"})", R"(<IP On="0"/>)", true},
        {"named, no switch", R"({"country":"India"})", "", true},
        {"look-up fails, switch on", nullptr, R"(<IP On="1"/>)", true},
        {"inside a longer word", R"({"region":"Indiana"})", R"(<IP On="1"/>)", false},
        {"elsewhere", R"({"country":"Germany"})", R"(<IP On="1"/>)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        // A failing look-up meets a port where nobody listens.
        settings->locationUrl = c.answer ? web.url("/geo") : test::deadUrl();
        if (c.answer) web.script("/geo/json", {200, c.answer, "application/json"});
        const std::string doc = std::string(R"(<GameData PopUpLvls="1">)") + c.ip +
                                R"(<PopUpLvls RateInLvls="9" ShareInLvls="9"/>)" +
                                R"(<AdType RotationType="1" RotationRewardType="1"/></GameData>)";
        Ad_Configs& r = apply(doc);
        const auto asked = web.requested();
        // The server sees the look-up and the document, or the document alone when the look-up
        // goes to the dead port.
        ASSERT_EQ(asked.size(), c.answer ? 2u : 1u);
        if (c.answer) {
            EXPECT_EQ(asked[0], web.url("/geo/json"));  // location first
        }
        EXPECT_EQ(reader->IsXmlDataLoaded, c.used);
        // The list holding just 9 is this document's own, so it shows whether the sections were
        // applied or the document was dropped before them.
        EXPECT_EQ(r.RatingPopInLevels == std::vector<int>{9}, c.used);
        EXPECT_EQ(loadFirstScene, c.used ? 1 : 0);
    }
}

TEST_F(Reader, UnusableDocumentLeavesTheShippedSettings) {
    struct Case {
        const char* name;
        test::ScriptServer::Answer answer;  // status 0: the server is not there
    };
    std::string deep = "<GameData>";
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    // Status 0 is this table's own mark for a dead port and is never sent. The oversized row
    // carries 2,097,152 spaces between valid tags, so its size is the only thing wrong with it.
    const Case cases[] = {
        {"download fails", {0, ""}},
        {"server error", {500, "<GameData/>"}},
        {"not XML", {200, "<GameData><AdType"}},
        {"no GameData",
         {200, "<Other><AdType RotationType=\"1\" RotationRewardType=\"1\"/></Other>"}},
        {"empty answer", {200, ""}},
        {"larger than the cap", {200, "<GameData>" + std::string(2 << 20, ' ') + "</GameData>"}},
        {"nested too deeply", {200, deep}},
    };
    const auto shipped = shippedList(&Ad_Configs::RotationAdsList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        if (c.answer.status == 0)
            settings->configUrl = test::deadUrl();
        else
            script(docUrl(), c.answer);
        boot();
        settle();
        EXPECT_TRUE(reader->finished);
        EXPECT_FALSE(reader->IsXmlDataLoaded);
        EXPECT_EQ(Ad_Configs::shipped()->RotationAdsList, shipped);
        // The counters only ever go up, so a sum of 0 proves that none of the three calls was
        // made.
        EXPECT_EQ(loadFirstScene + setInitialAdIndex + openMenuNow, 0);
        EXPECT_NE(Log::takeCaptured().find("the shipped settings apply"), std::string::npos);
    }
}

TEST_F(Reader, SectionsFollowTheirRules) {
    const auto shippedGifts = shippedList(&Ad_Configs::GiftPopInLevels);
    const auto shippedCoins = shippedList(&Ad_Configs::GiftBoxCoinsList);
    const auto shippedLC = shippedList(&Ad_Configs::WatchToUnlockPopList_LC);
    // AdType is required, so every document here includes it; without it the reader stops with a
    // fault. The list 3_1 is read as 3, then 1.
    const std::string adType = R"(<AdType RotationType="3_1" RotationRewardType="2"/>)";
    struct Case {
        const char* name;
        std::string doc;
        // A std::function rather than a plain function pointer, because some checks capture the
        // shipped lists to compare against.
        std::function<void(const Ad_Configs&)> check;
    };
    const Case cases[] = {
        {"element without its root marker is skipped",
         R"(<GameData><Addelay Addelay="5" AdStartLvl="4"/>)" + adType + "</GameData>",
         [](const Ad_Configs& r) {
             // The root has no Addelay attribute to announce the section, so the element's 5 and 4
             // are passed over and the shipped 90 and 0 remain.
             EXPECT_EQ(r.AdDelay, 90);
             EXPECT_EQ(r.AdStartFromlvl, 0);
         }},
        {"interval and start level",
         R"(<GameData Addelay="1"><Addelay Addelay="30" AdStartLvl="2"/>)" + adType + "</GameData>",
         [](const Ad_Configs& r) {
             EXPECT_EQ(r.AdDelay, 30);
             // The last advert is dated one interval before time zero, so at time 0 the full 30
             // seconds have already passed.
             EXPECT_EQ(r.LastAdShownTime, -30.0f);
             EXPECT_EQ(r.AdStartFromlvl, 2);
         }},
        {"rating levels replaced, gift levels added",
         R"(<GameData PopUpLvls="1"><PopUpLvls RateInLvls="4" ShareInLvls="6_8" GiftInLvls="4" GiftCoins="500"/>)" +
             adType + "</GameData>",
         [&](const Ad_Configs& r) {
             EXPECT_EQ(r.RatingPopInLevels, std::vector<int>{4});
             EXPECT_EQ(r.SharingPopInLevels, (std::vector<int>{6, 8}));
             auto gifts = shippedGifts;
             gifts.push_back(4);
             EXPECT_EQ(r.GiftPopInLevels, gifts);
             // The single GiftCoins value of 500 adds 20 entries behind the shipped ones. Each is
             // a multiple of 100 from 600 to 1400, so the check is on range and step, not on exact
             // amounts.
             ASSERT_EQ(r.GiftBoxCoinsList.size(), shippedCoins.size() + 20);
             for (size_t i = shippedCoins.size(); i < r.GiftBoxCoinsList.size(); ++i) {
                 const int g = r.GiftBoxCoinsList[i];
                 EXPECT_TRUE(g >= 600 && g <= 1400 && g % 100 == 0) << g;
             }
         }},
        {"watch-to-unlock levels appended",
         R"(<GameData WatchToUnlockPop="1"><WatchToUnlockPop LCCount="20" LFCount="21_22"/>)" +
             adType + "</GameData>",
         [&](const Ad_Configs& r) {
             auto lc = shippedLC;
             lc.push_back(20);
             EXPECT_EQ(r.WatchToUnlockPopList_LC, lc);
             // The appended levels keep their order, so 22 is the last one.
             EXPECT_EQ(r.WatchToUnlockPopList_LF.back(), 22);
         }},
        {"rotation lists, optional ones kept when absent",
         R"(<GameData Version="1"><Version Version="7.2"/><AdType RotationType="3_1" RotationRewardType="2" AdPriority="5_6"/></GameData>)",
         [](const Ad_Configs& r) {
             EXPECT_EQ(r.CurrentVersion, "7.2");
             EXPECT_EQ(r.RotationAdsList, (std::vector<int>{3, 1}));
             EXPECT_EQ(r.RotationVideoAdsList, std::vector<int>{2});
             // The document gives no banner list, so the shipped 1 and 2 stay, while the priority
             // list it does give is taken over.
             EXPECT_EQ(r.RotationBannerAdsList, (std::vector<int>{1, 2}));
             EXPECT_EQ(r.AdPriorityList, (std::vector<int>{5, 6}));
         }},
        {"switch tables by position, short lists leave the rest",
         R"(<GameData AdIn="1">)" + adType +
             R"(<AdIn pages="0_1_7" BannerAdPages="1_1_1_1_1_1_1_1_1_0" AdsOn="1" MenuAdOn="1"/></GameData>)",
         [](const Ad_Configs& r) {
             // Item n of the list sets action n, and only a 1 means on. Three items touch actions
             // 0 to 2, so action 4 keeps its shipped state.
             EXPECT_FALSE(r.M_Ad_ButtonAction[0].IsActive);
             EXPECT_TRUE(r.M_Ad_ButtonAction[1].IsActive);
             EXPECT_FALSE(r.M_Ad_ButtonAction[2].IsActive);  // 7 is off
             EXPECT_TRUE(r.M_Ad_ButtonAction[4].IsActive);   // shipped
             EXPECT_TRUE(r.M_Ad_BannerAtPage[3].IsActive);
             EXPECT_FALSE(r.M_Ad_BannerAtPage[9].IsActive);
         }},
        {"debug switch turns the log off",
         "<GameData>" + adType + R"(<Debug IsOn="0"/><KovanAds x="1"/></GameData>)",
         [](const Ad_Configs& r) {
             EXPECT_EQ(r.IsDebugOn, 0);
             // The switch acts on the log as a whole and not just on this reader, which is why the
             // loop turns the log on again after each row.
             EXPECT_FALSE(Log::enabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        const Ad_Configs& r = apply(c.doc);
        EXPECT_TRUE(reader->IsXmlDataLoaded);
        EXPECT_EQ(setInitialAdIndex, 1);
        EXPECT_EQ(loadFirstScene, 1);
        c.check(r);
        Log::setEnabled(true);
    }
}

TEST_F(Reader, FaultStopsReadingAndKeepsEarlierSections) {
    struct Case {
        const char* name;
        std::string doc;
        bool delayApplied, rotationApplied, switchesApplied;
    };
    // These values differ from the shipped ones, so a delay of 12 or a rotation list of just 3
    // proves that the section was applied.
    const std::string delay = R"(<Addelay Addelay="12" AdStartLvl="1"/>)";
    const std::string adType = R"(<AdType RotationType="3" RotationRewardType="3"/>)";
    const std::string adIn =
        R"(<AdIn pages="0_0_0_0_0_0_0_0_0" BannerAdPages="0" AdsOn="1" MenuAdOn="1"/>)";
    // The reader goes through delay, pop-up levels, AdType and AdIn in that order, wherever they
    // stand in the document. The first fault ends the reading: a missing AdType also keeps a valid
    // AdIn from being applied, but the delay before it stays. An announced section without its
    // element is a fault, while an element without its marker is merely skipped. 99999999999 fails
    // because a 32-bit integer ends at 2147483647.
    const Case cases[] = {
        {"required list missing",
         R"(<GameData Addelay="1" PopUpLvls="1">)" + delay + R"(<PopUpLvls RateInLvls="3"/>)" +
             adType + "</GameData>",
         true, false, false},
        {"AdType missing", R"(<GameData Addelay="1" AdIn="1">)" + delay + adIn + "</GameData>",
         true, false, false},
        {"marker without element",
         R"(<GameData Addelay="1" AdIn="1">)" + delay + adType + "</GameData>", true, true, false},
        {"empty list item",
         R"(<GameData Addelay="1">)" + delay +
             R"(<AdType RotationType="3__1" RotationRewardType="3"/>)" + "</GameData>",
         true, false, false},
        {"not a number",
         R"(<GameData Addelay="1"><Addelay Addelay="ten" AdStartLvl="1"/>)" + adType +
             "</GameData>",
         false, false, false},
        {"number past 32 bits",
         R"(<GameData Addelay="1"><Addelay Addelay="99999999999" AdStartLvl="1"/>)" + adType +
             "</GameData>",
         false, false, false},
        {"more switches than actions",
         R"(<GameData Addelay="1" AdIn="1">)" + delay + adType +
             R"(<AdIn pages="0_0_0_0_0_0_0_0_0_0" BannerAdPages="0" AdsOn="1" MenuAdOn="1"/></GameData>)",
         true, true, false},
    };
    const auto shippedRotation = shippedList(&Ad_Configs::RotationAdsList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        const Ad_Configs& r = apply(c.doc);
        EXPECT_FALSE(reader->IsXmlDataLoaded);
        EXPECT_EQ(loadFirstScene, 0);
        EXPECT_EQ(r.AdDelay == 12, c.delayApplied);
        EXPECT_EQ(r.RotationAdsList == std::vector<int>{3}, c.rotationApplied);
        if (!c.rotationApplied) {
            // A list with a bad item is not taken over in part: 3__1 has an empty item in the
            // middle, and the whole shipped list remains.
            EXPECT_EQ(r.RotationAdsList, shippedRotation);
        }
        // No row expects the switches to be applied, so action 0 must still be on as shipped. Nine
        // items fit the actions and ten do not, and the surplus is found before the first switch
        // is changed.
        EXPECT_EQ(!r.M_Ad_ButtonAction[0].IsActive, c.switchesApplied);
        EXPECT_NE(Log::takeCaptured().find("stay applied"), std::string::npos);
    }
}

TEST_F(Reader, AdvertsOffOpensTheMenuAtOnce) {
    struct Case {
        const char* adsOn;
        const char* menuAdOn;
        int opened;
    };
    // Either switch at 0 is enough to open the menu at once; with both at 1 the reader leaves it
    // closed.
    for (const Case& c : {Case{"0", "1", 1}, Case{"1", "0", 1}, Case{"1", "1", 0}}) {
        SCOPED_TRACE(std::string(c.adsOn) + c.menuAdOn);
        freshCase();
        const Ad_Configs& r = apply(
            std::string(R"(<GameData AdIn="1"><AdType RotationType="1" RotationRewardType="1"/>)") +
            R"(<AdIn pages="1" BannerAdPages="1" AdsOn=")" + c.adsOn + R"(" MenuAdOn=")" +
            c.menuAdOn + R"("/></GameData>)");
        EXPECT_EQ(openMenuNow, c.opened);
        EXPECT_EQ(loadFirstScene, 1);  // the reader's own call follows in both cases
        EXPECT_EQ(r.IsAdsOn, std::atoi(c.adsOn));
    }
}

// Makes a real picture by writing a file with the engine's own PNG writer and reading it back. The
// bytes are copied into the string before the temporary directory goes away.
std::string pngBytes(int w, int h) {
    test::TempDir dir;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    EXPECT_TRUE(writePng(dir.file("p.png"), w, h, rgba));
    std::ifstream in(dir.file("p.png"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG header that claims a picture far past the cap, with no pixels behind it.
std::string hugePngHeader() {
    // The first 33 bytes are the 8-byte signature and the 25-byte header chunk. Width starts at
    // byte 16 and height at byte 20, both with the highest byte first, so 20,000 is written as 00
    // 00 4e 20.
    std::string b = pngBytes(1, 1).substr(0, 33);
    const uint32_t side = 20000;
    for (int k : {16, 20})
        for (int i = 0; i < 4; ++i)
            b[size_t(k + i)] = char((side >> (24 - 8 * i)) & 0xff);
    return b;
}

TEST_F(Reader, MoreGamesPicturesComeOneAfterAnother) {
    const std::string a = web.url("/a.png"), b = web.url("/b.png"), bad = web.url("/bad.png"),
                      huge = web.url("/huge.png"), c = web.url("/c.png");
    script(a, {200, pngBytes(4, 2), "image/png"});
    script(b, {200, pngBytes(3, 3), "image/png"});
    script(huge, {200, hugePngHeader(), "image/png"});
    script(c, {200, pngBytes(2, 2), "image/png"});
    // Links 1, 3, 4, 5, 6, 7: 2 is a gap, 4 repeats 1, 5 fails, 6 is too large,
    // 7 has no link target so it is never fetched.
    const Ad_Configs& r = apply(
        std::string(R"(<GameData><AdType RotationType="1" RotationRewardType="1"/>)") +
        R"(<moregames IsMgOn="1" mgImgLink1=")" + a + R"(" mgImgLink3=")" + b +
        R"(" mgImgLink4=")" + a + R"(" mgImgLink5=")" + bad + R"(" mgImgLink6=")" + huge +
        R"(" mgImgLink7=")" + c +
        R"(" mgLinkto1="t1" mgLinkto2="t2" mgLinkto3="t3" mgLinkto5="t5" mgLinkto6="t6"/></GameData>)");
    // The gap at link 2 closes up while the repeated address stays, so the list has six entries
    // and its positions no longer match the link numbers.
    EXPECT_EQ(r.MgImgLinkList, (std::vector<std::string>{a, b, a, bad, huge, c}));
    // Targets close up in the same way, and pictures pair with them by position in the two lists.
    // Five targets serve the first five pictures, which leaves the sixth without one.
    EXPECT_EQ(r.MgLinkToList, (std::vector<std::string>{"t1", "t2", "t3", "t5", "t6"}));
    const auto& slots = reader->slots();
    ASSERT_EQ(slots.size(), 6u);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->width, 4);
    ASSERT_TRUE(slots[1]);
    EXPECT_EQ(slots[1]->width, 3);
    // The same picture object is shared by both slots, not an equal copy.
    EXPECT_EQ(slots[2], slots[0]);  // reused, not fetched again
    EXPECT_FALSE(slots[3]);
    EXPECT_FALSE(slots[4]);
    EXPECT_FALSE(slots[5]);
    // The document comes first, then one picture after another. A failed or refused picture does
    // not end the chain, since the huge one is still asked for after the bad one.
    EXPECT_EQ(web.requested(), (std::vector<std::string>{docUrl(), a, b, bad, huge}));
    EXPECT_TRUE(reader->IsXmlDataLoaded);
}

TEST_F(Reader, MoreGamesSwitchAndLinkTargetsLimitTheChain) {
    struct Case {
        const char* name;
        const char* attributes;
        size_t images, targets, fetched;
    };
    // Without IsMgOn set to 1 the lists stay empty. With it, pictures are listed and given a slot
    // even when they are not fetched, and only as many are fetched as there are targets: three
    // pictures with one target make one request.
    const Case cases[] = {
        {"three pictures, one target",
         R"(IsMgOn="1" mgImgLink1="https://i.test/1.png" mgImgLink2="https://i.test/2.png" mgImgLink3="https://i.test/3.png" mgLinkto1="x")",
         3, 1, 1},
        {"switched off", R"(IsMgOn="0" mgImgLink1="https://i.test/1.png" mgLinkto1="x")", 0, 0, 0},
        {"no switch", R"(mgImgLink1="https://i.test/1.png" mgLinkto1="x")", 0, 0, 0},
        {"plain http elsewhere is never asked",
         R"(IsMgOn="1" mgImgLink1="http://i.test/1.png" mgLinkto1="x")", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        std::string attributes = c.attributes;
        // The loopback server's address is known only at run time, so the rows use a 15-character
        // placeholder that is swapped here. The plain http row does not match it and keeps its own
        // address.
        for (size_t at; (at = attributes.find("https://i.test/")) != std::string::npos;)
            attributes.replace(at, 15, web.url("/"));
        const Ad_Configs& r =
            apply(std::string(
                      R"(<GameData><AdType RotationType="1" RotationRewardType="1"/><moregames )") +
                  attributes + "/></GameData>");
        EXPECT_EQ(r.MgImgLinkList.size(), c.images);
        EXPECT_EQ(r.MgLinkToList.size(), c.targets);
        EXPECT_EQ(reader->slots().size(), c.images);
        // The 1 is the request for the document itself.
        EXPECT_EQ(web.requested().size(), 1 + c.fetched);
    }
}

TEST_F(Reader, NoAddressMeansNoRequestAndTheShippedSettings) {
    settings->configUrl.clear();
    settings->locationUrl = "https://geo.test";  // a location alone asks nothing
    boot();
    settle();
    EXPECT_TRUE(reader->finished);
    EXPECT_TRUE(web.requested().empty());
    EXPECT_FALSE(reader->IsXmlDataLoaded);
    EXPECT_NE(Log::takeCaptured().find("no address set"), std::string::npos);
}

TEST_F(Reader, ServerTextCannotForgeLogLines) {
    // The character reference in the attribute becomes a real line break once the XML is parsed,
    // followed by text that looks like the reader's own success message. The value is not a
    // number, so the document is also refused.
    apply(
        "<GameData>\n<AdType RotationType=\"1&#10;[info] remote configuration: document "
        "applied\" RotationRewardType=\"1\"/></GameData>");
    EXPECT_FALSE(reader->IsXmlDataLoaded);
    std::istringstream lines(Log::takeCaptured());
    int logged = 0;
    for (std::string line; std::getline(lines, line); ++logged) {
        // A line break copied into the log unchanged would start a line of its own. Every captured
        // line must therefore open with a log prefix, and none may open with the success message.
        EXPECT_TRUE(line.rfind("[info] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
        EXPECT_NE(line.rfind("[info] remote configuration: document applied", 0), 0u) << line;
    }
    // The checks in the loop would pass on an empty log, so at least one line is required.
    EXPECT_GT(logged, 0);
    EXPECT_EQ(loadFirstScene, 0);
}

// The scripted client answers after a set number of frames, so the wait is exact.
TEST_F(Reader, FramesRunWhileTheFetchWaits) {
    auto scripted = std::make_shared<ScriptedHttpClient>();
    scripted->script(docUrl(), {200, kMinimalDoc, "", 120});
    // Replaces the loopback client from SetUp before the reader boots, so requests are recorded by
    // the scripted client and not by the server.
    installHttpClient(engine, scripted);
    boot();
    int framesWhileWaiting = 0;
    // The answer is held back for 120 frames, so the limit of 200 leaves room to finish and still
    // ends the loop if the reader never does. The bound of 119 below allows for one frame of
    // difference in counting.
    for (int i = 0; i < 200 && !reader->finished; ++i, ++framesWhileWaiting)
        engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(reader->IsXmlDataLoaded);
    EXPECT_GE(framesWhileWaiting, 119);
    EXPECT_EQ(scripted->requested(), std::vector<std::string>{docUrl()});
}

}  // namespace
}  // namespace vantage::game
