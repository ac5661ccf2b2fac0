#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/SdlWindow.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// The whole loop from the boot scene: consent accepted, mission 2 chosen after
// the advert pause, the rifle picked on the weapon page, level 2 won by the
// scripted aim, the interstitial and the rating pop-up closed, NEXT, and the
// menu back on mission selection with the reward in the balance.
const std::string kTimeline = std::string(VANTAGE_TEST_DATA) + "/menu_win_level2.json";
constexpr int kFrames = 4407;  // tools/menu_timeline.py prints it

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// A player who has won mission 1: missions 1 and 2 open, no coins yet.
void seedAfterFirstMission(const test::TempDir& data) {
    auto store = SqlitePreferenceStore::open(data.file("prefs.sqlite3"));
    ASSERT_TRUE(store);
    store->setInt("Totalmissionsunlockedquillfen", 2);
    store->setInt("WelcomeGiftShown", 1);  // and took the welcome gift on the first run
    // and went full screen on the first run, so the window keeps the size asked
    // for: the scripted taps are placed for a 16:9 screen, whatever the display's shape
    store->setInt("EnableFullScreen", 1);
}

nlohmann::json runLoop(const std::string& extra, const std::string& prefix = "") {
    test::TempDir data;
    seedAfterFirstMission(data);
    const test::CommandRun run =
        test::runGame("--seed 1 --report json --frames " + std::to_string(kFrames) + " --input " +
                          kTimeline + " --data-dir " + data.str() + " " + extra,
                      false, prefix);
    EXPECT_EQ(run.status, 0);
    return test::lastJsonLine(run.out);
}

bool displayPresent() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// The level part is the scripted win moved to the level's first frame; a
// re-planned win must be carried over by re-running tools/menu_timeline.py.
TEST(MenuLoopTest, TheLoopCarriesTheCurrentScriptedWin) {
    const nlohmann::json loop = readJson(kTimeline);
    const nlohmann::json win = readJson(std::string(VANTAGE_TEST_DATA) + "/win_level2.json");
    ASSERT_TRUE(loop.is_object() && win.is_object());
    const auto& events = loop["events"];
    const auto& level = win["events"];
    size_t first = 0;
    while (first < events.size() && events[first].value("path", "").rfind("Canvas/Allcontrols", 0))
        ++first;
    ASSERT_LT(first + level.size(), events.size() + 1);
    const int shift = events[first]["frame"].get<int>() - level[0]["frame"].get<int>();
    for (size_t i = 0; i < level.size(); ++i) {
        nlohmann::json moved = level[i];
        moved["frame"] = level[i]["frame"].get<int>() + shift;
        EXPECT_EQ(events[first + i], moved) << "re-run tools/menu_timeline.py";
    }
}

TEST(MenuLoopTest, FromTheMenusThroughAWonLevelBackToMissionSelection) {
    const nlohmann::json headless = runLoop("--headless");
    ASSERT_TRUE(headless.is_object()) << headless;
    EXPECT_EQ(headless.value("scene", ""), "Menu") << headless;
    EXPECT_TRUE(headless["boot"].value("consent_given", false)) << headless;
    EXPECT_EQ(headless.value("page", ""), "missions") << headless;
    // Level 2's reward, paid once, stored and on the page.
    EXPECT_EQ(headless.value("coins", -1), 650) << headless;
    EXPECT_EQ(headless.value("coinsShown", ""), "650") << headless;
    EXPECT_EQ(headless.value("missionsUnlocked", 0), 3) << headless;
    EXPECT_EQ(headless.value("Levelselected", 0), 2) << headless;
    EXPECT_EQ(headless.value("rifle", -1), 0) << headless;

    if (!displayPresent()) GTEST_SKIP() << "no display for the window run";
    {
        WindowOptions probe;
        probe.width = 160;
        probe.height = 120;
        probe.vsync = false;
        std::string error;
        if (!SdlWindow::open(probe, error)) GTEST_SKIP() << "no GL context: " << error;
    }
    // Same aspect as the headless screen; the timeout only turns a hang into a failure.
    const nlohmann::json window = runLoop("--window 320x180", "timeout 900 ");
    ASSERT_TRUE(window.is_object());
    auto state = [](nlohmann::json r) { return test::withoutMachineFigures(std::move(r)); };
    EXPECT_EQ(state(window), state(headless)) << "window: " << window << "\nheadless: " << headless;
}

}  // namespace
}  // namespace vantage::app
