/*
 * Drives UIcontrol through a level that LevelFixture builds and checks what a player would see and
 * hear: panels, texts, fill amounts, sound clips and the static input flags. A test that needs the
 * level calls build() first, then acts by touches on named controls, by damage to the player or by
 * direct calls, and lets simulated time pass before it looks. Some results arrive late, such as
 * the target text and the end of the resume countdown, so the waits are chosen around those
 * limits. The end panel's headings and causes are checked from a table of ways to end a level.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Reachability.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/config/RemoteConfigHandler.h"
#include "game/core/Upgradepage.h"
#include "game/weapons/genericShooter.h"

namespace vantage::game::test {
namespace {

using UIcontrolTest = LevelFixture;

// Stands in for a character: counts the freeze and unfreeze it is told.
class AgentProbe : public Component {
    VANTAGE_COMPONENT(AgentProbe)
public:
    int frozen = 0, unfrozen = 0;
    void Disableallcomponents() { ++frozen; }
    void Enableallcomponents() { ++unfrozen; }
};

// Both methods are registered under their names, so code that holds just the GameObject can reach
// them. The freeze test puts GameObjects, not probes, into AllAIagents, and its counters depend on
// these exact strings.
VANTAGE_REGISTER(AgentProbe, [](auto& t) {
    t.op("Disableallcomponents", &AgentProbe::Disableallcomponents);
    t.op("Enableallcomponents", &AgentProbe::Enableallcomponents);
})

TEST(UIcontrolTimer, FormatsMinutesAndTwoDigitSeconds) {
    struct Case {
        float left;
        const char* shown;
    };
    // The cases pin truncation and clamping: 119.99 s shows 1:59 and not 2:00, and a clock that
    // has run slightly below zero shows 0:00 without a minus sign.
    for (const Case c :
         {Case{65.3f, "1:05"}, Case{120, "2:00"}, Case{119.99f, "1:59"}, Case{59.99f, "0:59"},
          Case{600, "10:00"}, Case{0, "0:00"}, Case{-0.01f, "0:00"}})
        EXPECT_EQ(UIcontrol::formatTimer(c.left), c.shown) << c.left;
}

TEST_F(UIcontrolTest, StartShowsTheLevelsObjectiveAndTargetAfterOneSecond) {
    build(3);
    EXPECT_EQ(UIcontrol::Obj.get(), ui);
    EXPECT_EQ(text(ui->LevelObjectivetext), "Objective 3");
    EXPECT_EQ(text(ui->Levelcausetext), "Cause 3");
    EXPECT_FALSE(ui->Chopperalertmessageobj->activeSelf());
    EXPECT_FALSE(ui->Sniperscope->enabled());
    EXPECT_TRUE(ui->Ambiencesource->isPlaying());
    UIcontrol::Leveltarget = 6;  // six enemies register on their start
    EXPECT_EQ(text(ui->Targettext), "");
    // The target text is written by a call delayed one second, so it picks up the value set above.
    // The clock has lost a frame in build() plus 1.05 s from 120, about 118.9 s, which truncates
    // to 1:58.
    seconds(1.05f);
    EXPECT_EQ(text(ui->Targettext), "0 / 6");
    EXPECT_EQ(text(ui->Timertext), "1:58");
}

TEST_F(UIcontrolTest, TimeRunningOutOpensTheResumePageThenFailsTheLevel) {
    build(3);
    // build() has already run one frame of 1/60 s, and the clock counts it.
    EXPECT_FLOAT_EQ(ui->LevelTimervalue, 120 - 1.0f / 60);
    ui->LevelTimervalue = 0.5f;  // skip most of the two minutes
    seconds(0.6f);
    ASSERT_TRUE(ui->Isresumepageopened);
    EXPECT_TRUE(ui->Resumepageset->activeSelf());
    EXPECT_EQ(text(ui->Timertext), "0:00");
    // The fill drains over about five seconds: 0.1 s in it is near 0.98, 2.5 s later near 0.48,
    // and the last 2.6 s carry the countdown past its end into the failure.
    EXPECT_NEAR(ui->Resumefillimg->fillAmount, 1.0f, 0.02f);
    seconds(2.5f);
    EXPECT_NEAR(ui->Resumefillimg->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(ui->IsLevelfail);
    seconds(2.6f);
    EXPECT_TRUE(ui->IsLevelfail);
    EXPECT_FALSE(ui->Resumepageset->activeSelf());
    EXPECT_TRUE(ui->Levelcompleteset->activeSelf());
    EXPECT_FALSE(ui->Allcontrols->activeSelf());
    EXPECT_EQ(text(ui->Nextbuttontext), "RETRY");
    EXPECT_EQ(text(ui->Totalreward), "0");
    EXPECT_FALSE(ui->Ambiencesource->isPlaying());
    // The attempt is over: no second resume page later on, nor for a death.
    seconds(6);
    EXPECT_FALSE(ui->Isresumepageopened);
    player->DamagePlayer(500);
    EXPECT_FALSE(ui->Isresumepageopened);
}

TEST_F(UIcontrolTest, TwoDeathsAreResumedThroughTheVideoRewardAndTheThirdFailsAtOnce) {
    build(3);
    for (int death = 1; death <= 2; ++death) {
        // The damage equals the health that is left, because the second round starts from the 50
        // points a resume gives and not from a full bar.
        player->DamagePlayer(player->hitpoints);
        EXPECT_TRUE(player->IsDead);
        EXPECT_EQ(ui->Resumecount, death);
        ASSERT_TRUE(ui->Isresumepageopened) << death;
        player->DamagePlayer(30);  // the dead take no damage
        EXPECT_LE(player->hitpoints, 0);
        seconds(2);
        ui->Resumegame();  // what the rewarded video's callback runs
        EXPECT_FALSE(player->IsDead);
        EXPECT_FLOAT_EQ(player->hitpoints, 50);
        EXPECT_FLOAT_EQ(ui->Healthvalue->fillAmount, 0.5f);
        EXPECT_FALSE(ui->Resumepageset->activeSelf());
        // A resume sets the clock to 60 and does not add to it: the first round comes from nearly
        // 120 s, the second from 54 s or less, and both must read 60.
        EXPECT_NEAR(ui->LevelTimervalue, 60, 0.05f);
        seconds(6);  // the countdown was stopped by the resume
        EXPECT_FALSE(ui->IsLevelfail);
    }
    // Exactly the 50 points left by the second resume, so this is the third death, and no resume
    // page comes between it and the failure.
    player->DamagePlayer(50);
    EXPECT_EQ(ui->Resumecount, 3);
    EXPECT_TRUE(ui->IsLevelfail);
    EXPECT_FALSE(ui->Isresumepageopened);
    EXPECT_EQ(text(ui->Nextbuttontext), "RETRY");
}

// The shared end panel says which end it is and, on a fail, why.
struct EndCase {
    const char* name;
    // Takes the base fixture because EndPanel is declared later and itself needs this struct as
    // its parameter type; the table's lambdas cast back down to EndPanel.
    std::function<void(LevelFixture&)> end;
    const char* heading;
    const char* cause;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages; otherwise it would dump the struct's bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

// The using-declarations make these fixture members public, since the lambdas in the table below
// are not members of the class.
class EndPanel : public LevelFixture, public ::testing::WithParamInterface<EndCase> {
public:
    using LevelFixture::player;
    using LevelFixture::seconds;
    using LevelFixture::ui;
};

TEST_P(EndPanel, HeadingAndFailCause) {
    build(3);
    // Hidden first, so that ACharactersFail is the one case that has switched the cause object on
    // before its failure is reported.
    ui->Causetextobj->setActive(false);
    GetParam().end(*this);
    ASSERT_TRUE(ui->Levelcompleteset->activeSelf());
    EXPECT_EQ(text(ui->Endheadingtext), GetParam().heading);
    EXPECT_EQ(text(ui->Endcausetext), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndPanel,
    ::testing::Values(
        EndCase{"TimeRanOut",
                [](LevelFixture& f) {
                    // 0.1 s of clock and the resume countdown of about five seconds both fit into
                    // the 5.5 s that follow.
                    static_cast<EndPanel&>(f).ui->LevelTimervalue = 0.1f;
                    static_cast<EndPanel&>(f).seconds(5.5f);
                },
                UIcontrol::kFailHeading, UIcontrol::kTimeCause},
        EndCase{"KilledThreeTimes",
                [](LevelFixture& f) {
                    auto& t = static_cast<EndPanel&>(f);
                    // Stands for two deaths already resumed. The next kill is the third, which
                    // fails the level without a countdown, so this case needs no waiting.
                    t.ui->Resumecount = 2;
                    t.player->DamagePlayer(500);
                },
                UIcontrol::kFailHeading, UIcontrol::kKilledCause},
        EndCase{"ACharactersFail",
                [](LevelFixture& f) {
                    auto& t = static_cast<EndPanel&>(f);
                    // The text and its object are set before the failure is reported, and the end
                    // panel must then carry this text as the cause.
                    t.ui->Levelcausetext->text = "THE COURIER GOT AWAY!";
                    t.ui->Causetextobj->setActive(true);
                    t.ui->ShowLevelFail();
                },
                UIcontrol::kFailHeading, "THE COURIER GOT AWAY!"},
        EndCase{"Win", [](LevelFixture& f) { static_cast<EndPanel&>(f).ui->ShowLevelComplete(); },
                UIcontrol::kCompleteHeading, ""}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(UIcontrolTest, PauseFreezesTheTimerAndNamedCallsUntilResumed) {
    build(3);
    tap("Allcontrols/Pause");
    ASSERT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(ui->Pauseset->activeSelf());
    const float left = ui->LevelTimervalue;
    // Three seconds is well past the one-second delay of the target text, so a text that is still
    // empty shows that the delayed call follows the time scale as the clock does.
    seconds(3);
    EXPECT_FLOAT_EQ(ui->LevelTimervalue, left);
    EXPECT_EQ(text(ui->Targettext), "");  // "Settarget" is still waiting
    tap("Pause/Resume");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ui->Pauseset->activeSelf());
    seconds(1);
    EXPECT_EQ(text(ui->Targettext), "0 / 0");
    EXPECT_LT(ui->LevelTimervalue, left);
}

TEST_F(UIcontrolTest, FireButtonIsHeldAndZoomToggleSwapsTheCrosshair) {
    build(3);
    press("Allcontrols/Fire");
    EXPECT_TRUE(UIcontrol::Enableshoot);
    // The finger stays down for these frames, which shows that firing is a state held until
    // release and not a pulse of one frame.
    frames(5);
    EXPECT_TRUE(UIcontrol::Enableshoot);
    release("Allcontrols/Fire");
    EXPECT_FALSE(UIcontrol::Enableshoot);

    tap("Allcontrols/Zoom");
    EXPECT_TRUE(UIcontrol::Enablezoom);
    EXPECT_FALSE(ui->Crosshair->activeSelf());
    EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[1]);
    tap("Allcontrols/Zoom");
    EXPECT_FALSE(UIcontrol::Enablezoom);
    EXPECT_TRUE(ui->Crosshair->activeSelf());
    EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[0]);
}

TEST_F(UIcontrolTest, ZoomSliderThresholdAndScopedFieldOfView) {
    build(3);
    // 50 is the unscoped field of 60 minus the scoped 10. The slider's expected fields below all
    // follow from 60 - 50 * value.
    ASSERT_FLOAT_EQ(UIcontrol::diffval, 50);  // the rifle's scoped field of view is 10
    struct Case {
        float value;
        bool zoomed;
        float field;
        int sound;
    };
    // The threshold is exclusive: 0.06 zooms to 60 - 3 = 57, while 0.05 still counts as not zoomed
    // and gives the full 60. The slider plays clip 0 for zooming in and 1 for out, the reverse of
    // the zoom button in the test above.
    for (const Case c : {Case{0.06f, true, 57, 0}, Case{0.05f, false, 60, 1}, Case{1, true, 10, 0},
                         Case{0, false, 60, 1}}) {
        zoomSlider->setValue(c.value);
        EXPECT_EQ(UIcontrol::Enablezoom, c.zoomed) << c.value;
        EXPECT_NEAR(genericShooter::nextField, c.field, 1e-4f) << c.value;
        EXPECT_EQ(ui->Crosshair->activeSelf(), !c.zoomed) << c.value;
        EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[size_t(c.sound)]) << c.value;
    }

    // Pressing the slider high up zooms in through the event system.
    const Vec2 centre = centreOf("Allcontrols/Zoomslider");
    step({InputEvent::fingerDown(1, centre + Vec2(0, 240))});  // 0.9 of the way up
    step({InputEvent::fingerUp(1, centre + Vec2(0, 240))});
    EXPECT_TRUE(UIcontrol::Enablezoom);
    // 60 - 45 gives 15. The tolerance of 0.5 lets the slider's value be off by 0.01 from the
    // touch.
    EXPECT_NEAR(genericShooter::nextField, 60 - 50 * 0.9f, 0.5f);

    genericShooter::isreloading = true;  // a reload ignores the slider
    // A value of 0 would zoom out, as the table shows, so a flag that is still set means the
    // change was ignored.
    zoomSlider->setValue(0);
    EXPECT_TRUE(UIcontrol::Enablezoom);
}

TEST_F(UIcontrolTest, JumpWhileCrouchedStandsUpInstead) {
    build(3);
    tap("Allcontrols/Crouch");
    ASSERT_TRUE(UIcontrol::CheckCrouch);
    EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[5]);
    press("Allcontrols/Jump");
    EXPECT_FALSE(UIcontrol::CheckCrouch);
    EXPECT_FALSE(UIcontrol::CheckJump);
    EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[6]);
    release("Allcontrols/Jump");
    // The first press was used up by standing up, so a jump takes a release and a new press.
    // CheckJump then lasts as long as the button is held.
    press("Allcontrols/Jump");
    EXPECT_TRUE(UIcontrol::CheckJump);
    release("Allcontrols/Jump");
    EXPECT_FALSE(UIcontrol::CheckJump);
}

TEST_F(UIcontrolTest, LevelFailTwiceShowsOnePanelAndRequestsTwoInterstitials) {
    GameObject* boot = GameObject::create("Boot");
    engine.services().provide<Reachability>(std::make_shared<FixedReachability>());
    boot->addComponent<RemoteConfigHandler>()->InterstitialAd = true;
    auto* ads = boot->addComponent<AD_Wrapper>();
    boot->addComponent<AdManager>();
    build(3);
    UIcontrol::Noofenemieskilled = 2;
    UIcontrol::Noofheadshots = 1;
    const int coins = Upgradepage::CheckCash();
    Log::takeCaptured();
    ui->ShowLevelFail();
    ui->Levelcompleteset->setActive(false);  // a second panel would show it again
    ui->ShowLevelFail();
    // The advert request is not covered by the once-per-attempt rule: the second failure asks
    // again although it shows no panel, and the late win below makes it three.
    EXPECT_EQ(ads->interstitialCallCount, 2);
    EXPECT_FALSE(ui->Levelcompleteset->activeSelf());
    EXPECT_EQ(text(ui->Totalkills), "2");
    EXPECT_EQ(text(ui->Totalheadshots), "1");
    EXPECT_EQ(text(ui->Totalcoinstext), std::to_string(coins));
    EXPECT_FALSE(UIcontrol::Enableshoot);
    EXPECT_FALSE(ui->Causetextobj->activeSelf());

    seconds(1.1f);
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("RunActions page LFPage level 3 score 0"), std::string::npos) << log;
    EXPECT_NE(log.find("RunActions action Lvl_Fail level 3 score 0"), std::string::npos) << log;
    // A win reported after the fail changes nothing but asks for an advert.
    ui->ShowLevelComplete();
    EXPECT_EQ(ads->interstitialCallCount, 3);
    EXPECT_EQ(text(ui->Nextbuttontext), "RETRY");
}

TEST_F(UIcontrolTest, ResumePageAndLevelFailFreezeTheAgentsAndFailLeavesPause) {
    build(3);
    std::vector<AgentProbe*> agents;
    for (const char* name : {"Enemy", "Walker"}) {
        GameObject* g = GameObject::create(name);
        agents.push_back(g->addComponent<AgentProbe>());
        ui->AllAIagents.push_back(g);
    }
    GameObject* gone = GameObject::create("Gone");
    ui->AllAIagents.push_back(gone);
    engine.world().destroy(gone);  // a destroyed character is skipped

    ui->ShowResuemPage();
    ui->Resumegame();
    tap("Allcontrols/Pause");
    ui->ShowLevelFail();
    for (AgentProbe* a : agents) {
        // One freeze comes from the resume page and one from the failure. The pause between them
        // adds none; it works through the time scale.
        EXPECT_EQ(a->frozen, 2);
        EXPECT_EQ(a->unfrozen, 1);
    }
    // The failure was reported at time scale 0, so a 1 here means that it ended the pause itself.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ui->Pauseset->activeSelf());
}

TEST_F(UIcontrolTest, LevelCompletePaysOnlyTheFirstCompletionOfTheFurthestMission) {
    // With four missions unlocked, level 4 is the furthest one, so its completion pays and raises
    // the count to 5.
    Prefs::setInt(Upgradepage::Totalmissionsunlocked, 4);
    build(4);
    const int before = Upgradepage::CheckCash();
    ui->ShowLevelComplete();
    EXPECT_EQ(Prefs::getInt(Upgradepage::Totalmissionsunlocked), 5);
    EXPECT_EQ(Upgradepage::CheckCash(), before + rewards[4]);
    EXPECT_EQ(text(ui->Totalreward), std::to_string(rewards[4]));
    EXPECT_EQ(text(ui->Nextbuttontext), "NEXT");
    EXPECT_EQ(text(ui->Totalcoinstext), std::to_string(before + rewards[4]));
    EXPECT_EQ(ui->Othersoundsource->clip, ui->Othersoundclips[2]);
    ui->ShowLevelComplete();  // once per attempt
    EXPECT_EQ(Upgradepage::CheckCash(), before + rewards[4]);

    // A replay of level 2 shows its reward and pays nothing.
    ui->IsLevelcomplete = false;
    // With the completion flag cleared above, the same scene can report a second win. Level 2 lies
    // below the five unlocked missions, which makes that win a replay.
    UIcontrol::Levelselected = 2;
    ui->ShowLevelComplete();
    EXPECT_EQ(text(ui->Totalreward), std::to_string(rewards[2]));
    EXPECT_EQ(Upgradepage::CheckCash(), before + rewards[4]);
    EXPECT_EQ(Prefs::getInt(Upgradepage::Totalmissionsunlocked), 5);
}

TEST_F(UIcontrolTest, WithoutAdvertsEveryAdvertCallIsSkipped) {
    // Both instances are static, so this checks that no other test has left an advert object
    // behind; the rest of the test relies on their absence.
    ASSERT_FALSE(AD_Wrapper::instance);
    ASSERT_FALSE(AdManager::instance);
    build(3);
    tap("Allcontrols/Pause");
    tap("Pause/Resume");
    player->DamagePlayer(200);
    tap("Resumepage/Watchvideo");  // no video: the page just runs out
    EXPECT_TRUE(ui->Isresumepageopened);
    seconds(5.2f);
    EXPECT_TRUE(ui->IsLevelfail);
    tap("Levelcomplete/Bonus");
    seconds(1.5f);
    // The failure test above finds RunActions lines when the advert objects exist, so their
    // absence here shows that the calls were skipped.
    const std::string log = Log::takeCaptured();
    EXPECT_EQ(log.find("RunActions"), std::string::npos) << log;
    EXPECT_EQ(log.find("Interstitial"), std::string::npos) << log;
}

TEST_F(UIcontrolTest, HomeShowsTheLoadingPanelOnce) {
    build(3);
    tap("Allcontrols/Pause");
    tap("Pause/Home");
    EXPECT_TRUE(ui->Loadingset->activeSelf());
    const std::string shown = text(ui->Loadingtext);
    // The loading text is one of two, chosen at random, so either is accepted.
    EXPECT_TRUE(shown == ui->RandomLoadingtexts[0] || shown == ui->RandomLoadingtexts[1]) << shown;
    EXPECT_EQ(Time::timeScale(), 0);  // the menu sets it back
}

}  // namespace
}  // namespace vantage::game::test
