#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/SdlWindow.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// The scripted win: scope in, turn to each enemy in turn, fire, then the bullet
// camera and the level-complete panel. Long enough for the panel to pay.
const std::string kWinArgs =
    std::string("--level 2 --seed 1 --frames 2200 --report json --input ") + VANTAGE_TEST_DATA +
    "/win_level2.json";

struct GameRun {
    int status = -1;
    nlohmann::json report;  // the last JSON line of standard output
    std::string log;        // the data folder's log file
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GameRun runLevel(const std::string& args, const std::string& prefix = "") {
    const test::CommandRun command = test::runGame(args, false, prefix);
    GameRun run;
    run.status = command.status;
    run.report = test::lastJsonLine(command.out);
    return run;
}

bool displayPresent() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

class WinLevelTwo : public ::testing::Test {
protected:
    // One headless run serves both tests: the level run takes seconds.
    static void SetUpTestSuite() {
        test::TempDir data;
        headless_ = new GameRun(runLevel("--headless " + kWinArgs + " --data-dir " + data.str()));
        headless_->log = readFile(data.file("vantage.log"));
    }
    static void TearDownTestSuite() {
        delete headless_;
        headless_ = nullptr;
    }
    static GameRun* headless_;
};

GameRun* WinLevelTwo::headless_ = nullptr;

TEST_F(WinLevelTwo, HeadlessPlayKillsEveryEnemyAndPaysOnce) {
    const GameRun& run = *headless_;
    EXPECT_EQ(run.status, 0);
    const auto& r = run.report;
    ASSERT_TRUE(r.is_object()) << r;
    EXPECT_EQ(r.value("result", ""), "complete") << r;
    EXPECT_EQ(r.value("Leveltarget", 0), 4);
    EXPECT_EQ(r.value("Noofenemieskilled", -1), r.value("Leveltarget", 0)) << r;
    // The level's reward (LevelRewardvalues[2]) from a fresh data folder, paid once.
    EXPECT_EQ(r.value("coins", -1), 650) << r;
    EXPECT_EQ(r.value("missionsUnlocked", 0), 2) << r;
    EXPECT_FLOAT_EQ(r.value("hitpoints", -1.0f), 100);
    // The clock stops when the bullet camera starts, well before time runs out.
    EXPECT_GT(r.value("timeLeft", 0.0f), 60.0f);
    // Every rifle sets this on the weapon animator as it is drawn.
    EXPECT_EQ(run.log.find("unknown parameter 'twohanded'"), std::string::npos);
    EXPECT_NE(run.log.find("scene loaded: Ingame2"), std::string::npos) << "no log to check";
}

// The window build plays the start of the same timeline (scope in, turn,
// the first kill) in a small window, cheap enough for a loaded two-core
// machine, and must end where a headless run of as many frames ends. It
// skips only where no window with a GL context can be opened at all.
TEST_F(WinLevelTwo, WindowRunReachesTheSameStateAsHeadless) {
    if (!displayPresent()) GTEST_SKIP() << "no display";
    {
        WindowOptions probe;
        probe.width = 160;
        probe.height = 120;
        probe.vsync = false;
        std::string error;
        if (!SdlWindow::open(probe, error)) GTEST_SKIP() << "no GL context: " << error;
    }
    const std::string args = std::string("--level 2 --seed 1 --frames 440 --report json ") +
                             "--input " + VANTAGE_TEST_DATA + "/win_level2.json";
    test::TempDir headlessData, windowData;
    const GameRun headless = runLevel("--headless " + args + " --data-dir " + headlessData.str());
    // Same aspect as the headless screen. The timeout only turns a run that
    // hangs into a failure.
    const GameRun window =
        runLevel(args + " --window 320x180 --data-dir " + windowData.str(), "timeout 600 ");
    EXPECT_EQ(window.status, 0);
    ASSERT_TRUE(window.report.is_object()) << "window run status " << window.status;
    EXPECT_GE(headless.report.value("Noofenemieskilled", 0), 1) << headless.report;
    // Startup time and memory are the machine's, not the game's state.
    auto state = [](nlohmann::json r) { return test::withoutMachineFigures(std::move(r)); };
    EXPECT_EQ(state(window.report), state(headless.report))
        << "window: " << window.report << "\nheadless: " << headless.report;
}

}  // namespace
}  // namespace vantage::app
