#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

// The committed boot timeline in the window: consent accepted, the menu reached.
TEST(BootWindow, TheBootTimelineAcceptsConsentAndReachesTheMenu) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display";
    const TempDir data;
    const auto run = runGame("--input " + std::string(VANTAGE_TEST_DATA) +
                             "/boot_consent.json --frames 300 --window 640x360 --seed 1 "
                             "--report json --data-dir " +
                             data.str());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto report = lastJsonLine(run.out);
    EXPECT_EQ(report["scene"], "Menu") << run.out;
    EXPECT_TRUE(report["boot"]["consent_given"].get<bool>());
    // A window run reports what its frames cost, next to the memory it held.
    EXPECT_GT(report.value("frame_ms", -1.0), 0.0) << run.out;
    EXPECT_GT(report.value("frame_cpu_ms", -1.0), 0.0) << run.out;
    EXPECT_GT(report.value("render_cpu_ms", -1.0), 0.0) << run.out;
    EXPECT_GE(report.value("triangles", -1), 0) << run.out;
    EXPECT_GT(report.value("peak_rss_mb", -1.0), 1.0) << run.out;
    // and how much of it is the GL driver's code, which Mesa's software
    // rasteriser (what the suite runs on) maps by the tens of megabytes.
    const double driver = report.value("driver_lib_rss_mb", -1.0);
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft == '1') {
        EXPECT_GT(driver, 10.0) << run.out;
    }
    EXPECT_GE(driver, 0.0) << run.out;
    EXPECT_DOUBLE_EQ(report.value("own_peak_rss_mb", -1.0),
                     report.value("peak_rss_mb", -1.0) - driver)
        << run.out;
}

}  // namespace
}  // namespace vantage::test
