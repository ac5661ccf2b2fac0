/*
 * Checks the report collected from a running level against the state that the tests put into it.
 * The fixture builds level 3, the tests change the counters, the player's health and the result,
 * and the report is collected anew after the change.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/core/Upgradepage.h"
#include "game/level/LevelReport.h"

namespace vantage::game::test {
namespace {

using LevelReportTest = LevelFixture;

TEST_F(LevelReportTest, ReportsTheAttemptAndItsResult) {
    EXPECT_EQ(LevelReport::result(), "none");  // no level controller
    build(3);
    // Set after build(), whose first frame has passed, so start-up cannot overwrite these
    // counters.
    UIcontrol::Leveltarget = 4;
    UIcontrol::Noofenemieskilled = 1;
    player->DamagePlayer(25);
    auto j = LevelReport::collect("Ingame1");
    EXPECT_EQ(j["scene"], "Ingame1");
    EXPECT_EQ(j["level"], 3);
    EXPECT_EQ(j["Leveltarget"], 4);
    EXPECT_EQ(j["Noofenemieskilled"], 1);
    EXPECT_EQ(j["Noofheadshots"], 0);
    EXPECT_EQ(j["result"], "none");
    EXPECT_EQ(j["hitpoints"], 75);
    EXPECT_EQ(j["missionsUnlocked"], 1);
    // The fixture gives level 3 120 s, and one frame of 1/60 s has gone by.
    EXPECT_NEAR(j["timeLeft"].get<float>(), 120, 0.1f);

    ui->ShowLevelComplete();
    j = LevelReport::collect("Ingame1");
    EXPECT_EQ(j["result"], "complete");
    // The reward for level 3 is 100 * 3 + 50 = 350.
    EXPECT_EQ(j["coins"], rewards[3]);
    EXPECT_EQ(j["missionsUnlocked"], 2);
    EXPECT_EQ(j["heading"], std::string(UIcontrol::kCompleteHeading));
    EXPECT_EQ(j["cause"], "");
}

TEST_F(LevelReportTest, ReportsTheFailPanelsCause) {
    build(3);
    ui->Causetextobj->setActive(false);  // no character's cause on screen
    // Takes the full 100 points, so the failure is reported as a death.
    player->DamagePlayer(100);
    ui->ShowLevelFail();
    const auto j = LevelReport::collect("Ingame1");
    EXPECT_EQ(j["result"], "fail");
    EXPECT_EQ(j["heading"], std::string(UIcontrol::kFailHeading));
    EXPECT_EQ(j["cause"], std::string(UIcontrol::kKilledCause));
}

}  // namespace
}  // namespace vantage::game::test
