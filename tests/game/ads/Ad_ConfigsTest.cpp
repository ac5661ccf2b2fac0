/*
 * Checks the shipped advert record against its JSON file, the places the parser names when it
 * refuses a file, and the values InitValues sets. The raw JSON is read separately from the parser,
 * so it can serve both as the expected result and as a valid base that each fault case spoils in
 * one spot. The asset cache and the log capture outlast a single test, so tests clear them before
 * relying on them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/ads/Ad_Configs.h"

namespace vantage::game {
namespace {

// Each call reads the file again, so a case can spoil its copy without touching the next one. A
// missing file makes parse throw, which fails the calling test.
nlohmann::json shippedJson() {
    std::ifstream in(Assets::path("ads/Ad_Configs.json"));
    return nlohmann::json::parse(in);
}

TEST(Ad_ConfigsTest, ShippedRecordCoversEveryActionAndPage) {
    // With an empty cache shipped() has to read the file now, so a complaint about it lands in the
    // capture below.
    Assets::clearCache();
    Log::setCapture(true);
    Log::takeCaptured();
    const auto record = Ad_Configs::shipped();
    EXPECT_EQ(Log::takeCaptured().find("switch stays off"), std::string::npos);
    ASSERT_EQ(record->M_Ad_ButtonAction.size(), size_t(Ad_Configs::kActionCount));
    ASSERT_EQ(record->M_Ad_BannerAtPage.size(), size_t(Ad_Configs::kPageCount));
    // The tables are indexed by the enum's value, so entry i has to be action i; a swapped pair
    // would switch the wrong action.
    for (int i = 0; i < Ad_Configs::kActionCount; ++i)
        EXPECT_EQ(int(record->M_Ad_ButtonAction[size_t(i)].CurrentAction), i);
    for (int i = 0; i < Ad_Configs::kPageCount; ++i)
        EXPECT_EQ(int(record->M_Ad_BannerAtPage[size_t(i)].CurrentPage), i);
    EXPECT_EQ(record->AdDelay, shippedJson()["AdDelay"].get<int>());
    // Changes live in memory only: the next launch reads the file again.
    record->GiftPopInLevels.push_back(99);
    // Emptying the cache stands for a new launch. Without it shipped() could hand back the record
    // that was just changed.
    Assets::clearCache();
    EXPECT_EQ(Ad_Configs::shipped()->GiftPopInLevels,
              shippedJson()["GiftPopInLevels"].get<std::vector<int>>());
    Log::setCapture(false);
}

TEST(Ad_ConfigsTest, FaultyRecordFilesAreRefusedWithTheirPlace) {
    using Json = nlohmann::json;
    // place is the JSON pointer of the value at fault, with list positions counted from 0.
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* place;
    };
    // Swapping entries 1 and 2 puts both out of place, and the first one is reported. 1LL << 40
    // has 32 zero bits at its low end, so a parser that cut it down to an int would accept it as
    // 0.
    const Case cases[] = {
        {"action table one short", [](Json& j) { j["M_Ad_ButtonAction"].erase(8); },
         "/M_Ad_ButtonAction"},
        {"page table one long",
         [](Json& j) { j["M_Ad_BannerAtPage"].push_back(j["M_Ad_BannerAtPage"][0]); },
         "/M_Ad_BannerAtPage"},
        {"entries out of order",
         [](Json& j) { std::swap(j["M_Ad_ButtonAction"][1], j["M_Ad_ButtonAction"][2]); },
         "/M_Ad_ButtonAction/1/CurrentAction"},
        {"unknown page name", [](Json& j) { j["M_Ad_BannerAtPage"][3]["CurrentPage"] = "Shop"; },
         "/M_Ad_BannerAtPage/3/CurrentPage"},
        {"switch not a bool", [](Json& j) { j["M_Ad_BannerAtPage"][0]["IsActive"] = 1; },
         "/M_Ad_BannerAtPage/0/IsActive"},
        {"field missing", [](Json& j) { j.erase("AdDelay"); }, "/AdDelay"},
        {"unknown field", [](Json& j) { j["AdDealy"] = 3; }, "/AdDealy"},
        {"wrong kind", [](Json& j) { j["RatingPopInLevels"] = "2_5"; }, "/RatingPopInLevels"},
        {"list item wrong kind", [](Json& j) { j["GiftBoxCoinsList"][1] = 1.5; },
         "/GiftBoxCoinsList/1"},
        {"number past 32 bits", [](Json& j) { j["AdDelay"] = 1LL << 40; }, "/AdDelay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = shippedJson();
        c.spoil(j);
        const auto r = Ad_Configs::parse(j.dump(), "Ad_Configs.json");
        // A fatal check, because the error can only be read from a result that failed.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().file, "Ad_Configs.json");
        EXPECT_EQ(r.error().place, c.place) << r.error().what();
    }
    // Balanced brackets but 5000 levels deep: this must come back as an error, not as a crash. A
    // text that is no JSON and a root that is no object are refused the same way.
    EXPECT_FALSE(Ad_Configs::parse(std::string(5000, '[') + std::string(5000, ']'), "deep"));
    EXPECT_FALSE(Ad_Configs::parse("not json", "text"));
    EXPECT_FALSE(Ad_Configs::parse("[]", "list"));
}

TEST(Ad_ConfigsTest, InitValuesSwitchesOnlyWinFailAndPause) {
    Log::setCapture(true);
    Log::takeCaptured();
    // A copy, so InitValues does not change the record that shipped() may share with others.
    Ad_Configs r = *Ad_Configs::shipped();
    r.GiftBoxCoinsList = {5};
    r.CurrentVersion = "3";
    r.InitValues();
    // Every entry is compared, so the test fails for a wrong switch left on as well as for win or
    // fail left off.
    for (const auto& e : r.M_Ad_ButtonAction)
        EXPECT_EQ(e.IsActive, e.CurrentAction == AdManager::Actiontype::Lvl_Win ||
                                  e.CurrentAction == AdManager::Actiontype::Lvl_Fail);
    for (const auto& e : r.M_Ad_BannerAtPage)
        EXPECT_EQ(e.IsActive, e.CurrentPage == AdManager::PageType::Pause);
    EXPECT_EQ(r.RatingPopInLevels, (std::vector<int>{2, 5}));
    EXPECT_EQ(r.SharingPopInLevels, std::vector<int>{50});
    EXPECT_TRUE(r.GiftPopInLevels.empty());
    EXPECT_EQ(r.RotationBannerAdsList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.AdDelay, 0);
    EXPECT_EQ(r.IsDebugOn, 1);
    EXPECT_EQ(r.GiftBoxCoinsList, std::vector<int>{5});  // left as it was
    EXPECT_EQ(r.CurrentVersion, "3");
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("button actions ="), std::string::npos);
    EXPECT_NE(log.find("count=9"), std::string::npos);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::game
