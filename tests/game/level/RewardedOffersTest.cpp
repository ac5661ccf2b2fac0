#include <gtest/gtest.h>

#include "../ads/AdsRig.h"
#include "LevelFixture.h"
#include "game/core/Upgradepage.h"

namespace vantage::game::test {
namespace {

// The level's two video offers through the real facade and house network.
class RewardedOffersTest : public LevelFixture {
protected:
    void SetUp() override {
        ads = std::make_unique<AdsSetup>(engine, script, nullptr, std::filesystem::path());
        ads->ads->InitializeAds();
        build(3);
        seconds(2);  // the network answers its first loads
        ASSERT_TRUE(ads->network->ready(AdFormat::Rewarded));
    }
    float video() const { return ads->network->script().videoSeconds; }

    AdNetworkScript script;
    std::unique_ptr<AdsSetup> ads;
};

TEST_F(RewardedOffersTest, AVideoWatchedToTheEndRevivesThePlayerForAnotherMinute) {
    player->DamagePlayer(500);
    ASSERT_TRUE(ui->Isresumepageopened);
    seconds(1);
    ui->Watchvideobuttonclicked();
    ASSERT_TRUE(ads->network->overlay(AdFormat::Rewarded));
    // The game waits under the video: the page's countdown does not run out.
    seconds(video() + 0.5f);
    EXPECT_FALSE(ui->IsLevelfail);
    EXPECT_FALSE(ui->Isresumepageopened) << "revived as the video ends";
    ads->network->closeFullScreen();
    EXPECT_FALSE(player->IsDead);
    EXPECT_EQ(player->hitpoints, 50);
    EXPECT_NEAR(ui->Healthvalue->fillAmount, 0.5f, 1e-6f);
    EXPECT_NEAR(ui->LevelTimervalue, 60, 0.1f);
    seconds(10);  // playing on
    EXPECT_NEAR(ui->LevelTimervalue, 50, 0.2f);
    EXPECT_FALSE(ui->IsLevelfail);
}

TEST_F(RewardedOffersTest, AVideoClosedEarlyLeavesTheCountdownToFailTheLevel) {
    player->DamagePlayer(500);
    seconds(1);
    ui->Watchvideobuttonclicked();
    seconds(2);
    ads->network->closeFullScreen();
    EXPECT_TRUE(ui->Isresumepageopened);
    EXPECT_TRUE(player->IsDead);
    seconds(3.5f);
    EXPECT_FALSE(ui->IsLevelfail) << "four seconds of the page were left";
    seconds(0.7f);
    EXPECT_TRUE(ui->IsLevelfail);
    EXPECT_EQ(text(ui->Nextbuttontext), "RETRY");
    EXPECT_TRUE(player->IsDead);
}

TEST_F(RewardedOffersTest, TheEndPanelBonusPaysAThousandOncePerVideo) {
    ads->network->script().rewardReports = 2;  // a network that reports the end twice
    ui->ShowLevelComplete();
    ads->network->closeFullScreen();  // the panel's interstitial, once its close shows
    seconds(3.2f);
    ads->network->closeFullScreen();
    seconds(1.5f);
    const int coins = Upgradepage::CheckCash();
    ui->WatchvideGetReward();
    ASSERT_TRUE(ads->network->overlay(AdFormat::Rewarded));
    seconds(video() + 0.5f);
    ads->network->closeFullScreen();
    EXPECT_EQ(Upgradepage::CheckCash(), coins + 1000);
    EXPECT_EQ(text(ui->Totalcoinstext), std::to_string(coins + 1000));
    // Closed early, the next video pays nothing.
    seconds(2);
    ui->WatchvideGetReward();
    seconds(1);
    ads->network->closeFullScreen();
    seconds(1);
    EXPECT_EQ(Upgradepage::CheckCash(), coins + 1000);
}

}  // namespace
}  // namespace vantage::game::test
