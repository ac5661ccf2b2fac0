#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/SdlWindow.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// The committed first mission: every tutorial step through its control, then
// the three gunmen of the market street, the bullet camera and the panel.
const std::string kTimeline = std::string(" --input ") + VANTAGE_TEST_DATA + "/win_level1.json";
// By then the tutorial is over and the gunmen are out on the street.
constexpr int kTutorialFrames = 700;

nlohmann::json report(const std::string& args, const std::string& prefix = "") {
    test::TempDir data;
    const test::CommandRun run = test::runGame(args + " --data-dir " + data.str(), false, prefix);
    nlohmann::json r = test::lastJsonLine(run.out);
    if (r.is_object()) r["status"] = run.status;
    // Startup time and memory are the machine's, not the game's state.
    return test::withoutMachineFigures(std::move(r));
}

TEST(WinLevelOne, HeadlessPlayDoesTheTutorialThenWinsTheMission) {
    const nlohmann::json r = report("--headless --level 1 --seed 1 --report json" + kTimeline);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.value("status", -1), 0);
    EXPECT_EQ(r.value("result", ""), "complete") << r;
    EXPECT_EQ(r.value("Leveltarget", 0), 3) << r;
    EXPECT_EQ(r.value("Noofenemieskilled", -1), 3) << r;
    EXPECT_EQ(r.value("coins", -1), 500) << r;  // level 1's reward, paid once
    EXPECT_EQ(r.value("missionsUnlocked", 0), 2) << r;
    EXPECT_FLOAT_EQ(r.value("hitpoints", -1.0f), 100);
}

// The window build, in a small window, reaches the state a headless run of
// as many frames reaches: tutorial done, target counted, clock started.
TEST(WinLevelOne, WindowRunOfTheTutorialMatchesHeadless) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display";
    {
        WindowOptions probe;
        probe.width = 160;
        probe.height = 120;
        probe.vsync = false;
        std::string error;
        if (!SdlWindow::open(probe, error)) GTEST_SKIP() << "no GL context: " << error;
    }
    const std::string args =
        "--level 1 --seed 1 --report json --frames " + std::to_string(kTutorialFrames) + kTimeline;
    const nlohmann::json headless = report("--headless " + args);
    const nlohmann::json window = report(args + " --window 320x180", "timeout 600 ");
    ASSERT_TRUE(window.is_object());
    EXPECT_EQ(headless.value("Leveltarget", 0), 3) << headless;
    EXPECT_LT(headless.value("timeLeft", 90.0f), 90.0f) << headless;
    EXPECT_EQ(window, headless);
}

}  // namespace
}  // namespace vantage::app
