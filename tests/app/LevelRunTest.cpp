#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// Level 2's only gunman holds his fire until wounded, so a player who does
// nothing lives to see the clock run out. No frame budget: the run ends by
// itself once the fail panel is up (the timeout only turns a run that never
// ends into a failure).
TEST(LevelRunTest, LevelTwoLeftAloneRunsOutOfTimeAndFails) {
    test::TempDir data;
    const auto run =
        test::runGame("--headless --level 2 --seed 7 --report json --data-dir " + data.str(), false,
                      "timeout 900 ");
    const auto report = test::lastJsonLine(run.out);
    EXPECT_EQ(run.status, 0);
    // Level 2's 100 s on the clock, then the 5 s second-chance page.
    EXPECT_GT(report.value("frames", 0), 100 * 60);
    EXPECT_LT(report.value("frames", 0), 110 * 60) << "ran on after the fail panel";
    ASSERT_TRUE(report.is_object()) << report;
    EXPECT_EQ(report.value("scene", ""), "Ingame2");
    EXPECT_EQ(report.value("level", 0), 2);
    EXPECT_EQ(report.value("result", ""), "fail") << report;
    EXPECT_EQ(report.value("Noofenemieskilled", -1), 0);
    EXPECT_EQ(report.value("coins", -1), 0);
    EXPECT_EQ(report.value("missionsUnlocked", 0), 1);
    EXPECT_FLOAT_EQ(report.value("timeLeft", -1.0f), 0);
    EXPECT_FLOAT_EQ(report.value("hitpoints", -1.0f), 100);
    EXPECT_GT(report.value("Leveltarget", 0), 0) << "no enemy registered with the level";
    EXPECT_TRUE(report.contains("Noofheadshots"));
    // Startup and memory are watched through the report.
    EXPECT_GT(report.value("first_frame_ms", -1.0), 0.0) << report;
    EXPECT_GT(report.value("peak_rss_mb", -1.0), 1.0) << report;
    // Headless, no GL driver is loaded: the game's share is the whole peak.
    EXPECT_EQ(report.value("driver_lib_rss_mb", -1.0), 0.0) << report;
    EXPECT_EQ(report.value("own_peak_rss_mb", -1.0), report.value("peak_rss_mb", -2.0)) << report;
}

}  // namespace
}  // namespace vantage::app
