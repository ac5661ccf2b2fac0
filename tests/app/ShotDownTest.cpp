#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// Level 3's gunmen fire from cover at a player who stands still: the first
// death opens the resume page, and with no video watched the level fails.
TEST(ShotDownTest, StandingStillTheShootersKillThePlayerAndTheSecondChanceLapses) {
    test::TempDir data;
    const auto run =
        test::runGame(std::string("--headless --level 3 --frames 3600 --seed 8 "
                                  "--report json --input ") +
                          VANTAGE_TEST_DATA + "/die_level3.json --data-dir " + data.str(),
                      false);
    const auto report = test::lastJsonLine(run.out);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(report.is_object()) << report;
    EXPECT_EQ(report.value("result", ""), "fail") << report;
    EXPECT_EQ(report.value("deaths", 0), 1) << "one death, then the resume page ran out";
    EXPECT_LE(report.value("hitpoints", 100.0f), 0.0f);
    EXPECT_GT(report.value("timeLeft", 0.0f), 0.0f) << "shot down, not out of time";
    EXPECT_EQ(report.value("Noofenemieskilled", -1), 0);
    std::ifstream in(data.file("vantage.log"));
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    const size_t dead = text.find("Dead now...");
    ASSERT_NE(dead, std::string::npos) << "no log to check";
    // Nothing else failed the level first.
    EXPECT_EQ(text.find("Levelfail..."), std::string::npos);
}

}  // namespace
}  // namespace vantage::app
