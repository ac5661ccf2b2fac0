// Shooters, hostage scenes, alerts, explosions and the facing marker, on the
// shipped character templates in a small level with a controller and a player.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CheckAIplayeralert.h"
#include "game/ai/Checkexplosion.h"
#include "game/ai/CreateAIplayer.h"
#include "game/ai/Hostagefunctionality.h"
#include "game/ai/Lookplayer.h"
#include "game/ai/Shootfunctionality.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"

namespace vantage::game {
namespace {

// One step of 1/60 s, which turns the delays below into frame counts.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a level controller with its texts, a player 40 units south of the origin with a
// camera rig that can shake, and spawn() for making characters. The controller and player have
// already started when a test body begins.
class RolesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIcontrol::Levelselected = 3;
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        level->LevelHealthvalues = {50, 80, 120};
        GameObject* cause = GameObject::create("Causetext", &levelObj->transform());
        // The cause text begins hidden, and the hostage test later reads what the controller wrote
        // into it.
        cause->setActive(false);
        level->Allcontrols = GameObject::create("Allcontrols", &levelObj->transform());
        level->Causetextobj = cause;
        level->Levelcausetext = cause->addComponent<Text>();

        GameObject* playerObj = GameObject::create("Player");
        playerObj->transform().setPosition({0, 0, -40});
        player = playerObj->addComponent<playercontroller>();
        GameObject* rig = GameObject::create("CameraRig", &playerObj->transform());
        rig->addComponent<Animator>()->controller =
            AnimatorController::load("PlayerCamera").value();
        player->Playercamanim = rig;
        // This frame starts the controller and the player before any character is spawned, so that
        // characters find a running level.
        engine.frame(kFrame);
    }
    // Finalbulletnow is static and outlives the engine. The explosion test ends with it set, which
    // would carry the replay state into the next test.
    void TearDown() override { playercontroller::Finalbulletnow = false; }

    // The spawner is filled in while inactive, because switching it on makes the character at once
    // from the settings it then has. Only types other than AIplayer are told to run away. The
    // result is null if nothing was spawned, and the character has not started until the next
    // frame.
    AIproperties* spawn(int number, Vec3 at = {0, 0, 0},
                        Shootingplayer shooting = Shootingplayer::Gangsters,
                        Typeofplayer type = Typeofplayer::AIplayer) {
        GameObject* g = GameObject::create("Spawner");
        g->setActive(false);
        g->transform().setPosition(at);
        auto* s = g->addComponent<CreateAIplayer>();
        s->Playerindexnumber = number;
        s->_Playertype = type;
        s->_Shootingplayer = shooting;
        s->Shouldrunaway = type != Typeofplayer::AIplayer;
        g->setActive(true);
        return s->spawned() ? s->spawned()->getComponent<AIproperties>() : nullptr;
    }
    // Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames even if the division lands
    // just below 6.
    void seconds(float s) { engine.runFrames(int(s / kFrame + 0.5f), kFrame); }
    static bool pending(const Component& c, const char* op) { return c.isInvoking(op); }

    Engine engine;
    UIcontrol* level = nullptr;
    playercontroller* player = nullptr;
};

TEST_F(RolesTest, ShootersFirstStepComesOneFrameAfterStart) {
    // The first phase is drawn at random, so several seeds are tried and each is judged by the
    // phase it drew.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        AIproperties* ai = spawn(3);
        auto* shooter = ai->getComponent<Shootfunctionality>();
        ASSERT_NE(shooter, nullptr);
        engine.frame(kFrame);  // start
        ASSERT_TRUE(shooter->started());
        // Exactly one of the two phases may be waiting. Comparing them for inequality rejects both
        // none and two at once, and shoots remembers which it was for the next frame.
        const bool shoots = pending(*shooter, "Shootnow");
        EXPECT_NE(shoots, pending(*shooter, "Hidenow"));
        EXPECT_FALSE(shooter->Shootparticle->activeSelf());
        engine.frame(kFrame);
        // Shootnow shows the flash and waits to duck; Hidenow waits to stand.
        EXPECT_EQ(shooter->Shootparticle->activeSelf(), shoots);
        EXPECT_TRUE(pending(*shooter, shoots ? "Hidenow" : "Standnow"));
        engine.world().destroy(&ai->gameObject());
    }
}

TEST_F(RolesTest, CycleShooterNeverFleesNorStaggersButAPassiveOneReturnsFire) {
    struct Case {
        Shootingplayer shooting;
        bool injured;  // the first wound plays "Injured" and turns the character
    };
    for (const Case c : {Case{Shootingplayer::Gangsters, false}, Case{Shootingplayer::Cop, false},
                         Case{Shootingplayer::Shootplayer, true}}) {
        SCOPED_TRACE(int(c.shooting));
        AIproperties* ai = spawn(3, {0, 0, 0}, c.shooting);
        ai->Shoudlrunaway = true;  // the shooter overrides whatever the spawner said
        engine.frame(kFrame);
        EXPECT_FALSE(ai->Shoudlrunaway);
        // 10 points are less than the lowest level health, 50, so this wounds without killing. A
        // passive shooter reacts by playing "Injured" and going over to Shootplayer, while a
        // cycling one carries on.
        ai->CheckHealth(10);
        EXPECT_EQ(ai->_Playeranim->getTrigger("Injured"), c.injured);
        EXPECT_EQ(ai->_CurrentPlayerStatus == AIplayerstatus::Shootplayer, c.injured);
        // A delayed flight would show up within this time, so the status is looked at again only
        // afterwards.
        seconds(2.5f);
        EXPECT_NE(ai->_CurrentPlayerStatus, AIplayerstatus::Run);
        EXPECT_FALSE(ai->Isdead);
        engine.world().destroy(&ai->gameObject());
        seconds(0.1f);
    }
}

// Each phase schedules the next, so the cycle is a chain. A phase that comes due while the
// character is frozen ends it, and Enableallcomponents does not start a new one. The 12 seconds
// afterwards would be enough to show a phase still waiting.
TEST_F(RolesTest, FrozenShooterStopsCyclingForGood) {
    AIproperties* ai = spawn(3);
    auto* shooter = ai->getComponent<Shootfunctionality>();
    seconds(0.5f);
    ai->Disableallcomponents();
    seconds(6.0f);  // the pending phase comes due while frozen
    ai->Enableallcomponents();
    seconds(12.0f);
    for (const char* phase : {"Shootnow", "Hidenow", "Standnow"})
        EXPECT_FALSE(pending(*shooter, phase)) << phase;
}

TEST_F(RolesTest, HostageTakerShootsTimervalueSecondsAfterCheckFuncUnlessStopped) {
    for (const bool takerShot : {false, true}) {
        SCOPED_TRACE(takerShot);
        // Both rounds share one level controller, so the failure left by the first has to be
        // cleared before the second.
        level->IsLevelfail = false;
        AIproperties* taker = spawn(7, {0, 0, 0});
        AIproperties* hostage =
            spawn(8, {0.4f, 0, 1.0f}, Shootingplayer::None, Typeofplayer::Normalplayer);
        auto* role = taker->getComponent<Hostagefunctionality>();
        // The delay is set before the first frame, while the taker has not started yet.
        role->Timervalue = 3;
        engine.frame(kFrame);
        EXPECT_TRUE(hostage->Ishurt);
        EXPECT_FALSE(hostage->Shoudlrunaway);
        // 1000 points exceed the highest level health, 120, so the taker dies before his countdown
        // begins and the hostage must survive.
        if (takerShot) taker->CheckHealth(1000);
        // The shot is due 2 + 3 = 5 s in. The hostage is checked 0.1 s before that and again 0.1 s
        // after, so a change to either delay is noticed.
        seconds(2.0f + 3.0f - 0.1f);  // "CheckFunc" at 2 s, the shot 3 s later
        EXPECT_FALSE(hostage->Isdead);
        EXPECT_FALSE(role->Shootparticle->activeSelf());
        seconds(0.2f);
        EXPECT_EQ(hostage->Isdead, !takerShot);
        EXPECT_EQ(role->Shootparticle->activeSelf(), !takerShot);
        // The mission does not fail at the moment of the shot, so the test waits before it looks
        // at the controller.
        seconds(4.0f);
        EXPECT_EQ(level->IsLevelfail, !takerShot);
        if (!takerShot) {
            EXPECT_EQ(level->Levelcausetext->text, "THE HOSTAGE WAS EXECUTED!");
        }
        for (const auto& carried : hostage->Allobjectset)
            EXPECT_FALSE(carried->activeSelf());
    }
}

TEST_F(RolesTest, AlertScattersOnlyThoseCloserThan10) {
    struct Case {
        float distance;
        bool flees;
    };
    // The limit itself is outside: 9.9 flees and 10.0 does not, so the comparison must stay
    // strictly less than.
    for (const Case c : {Case{9.9f, true}, Case{10.0f, false}, Case{10.5f, false}}) {
        SCOPED_TRACE(c.distance);
        AIproperties* bystander =
            spawn(21, {c.distance, 0, 0}, Shootingplayer::None, Typeofplayer::Normalplayer);
        GameObject* alert = GameObject::create("Alert");
        alert->addComponent<CheckAIplayeralert>();
        engine.frame(kFrame);
        // The alert does its work in the frame above and is then switched off, so that it plays no
        // part in the next case.
        alert->setActive(false);
        EXPECT_EQ(bystander->_CurrentPlayerStatus == AIplayerstatus::Run, c.flees);
        engine.world().destroy(&bystander->gameObject());
        engine.frame(kFrame);
    }
}

TEST_F(RolesTest, ExplosionHurtsAndShakesWithin11UnitsOutsideTheReplay) {
    struct Case {
        float distance;
        bool replay;
        bool hurts;
    };
    for (const Case c :
         {Case{11.0f, false, false}, Case{10.9f, false, true}, Case{10.9f, true, false}}) {
        // Two cases share the distance 10.9, so 100 is added for the replay to tell them apart in
        // a failure message.
        SCOPED_TRACE(c.distance + (c.replay ? 100 : 0));
        player->hitpoints = 100;
        playercontroller::Finalbulletnow = c.replay;
        Animator* shake = player->Playercamanim->getComponent<Animator>();
        // The animator goes back to "Stand" each time. Otherwise the shake of the second case
        // could still be playing in the third, which expects none.
        shake->play("Stand");
        GameObject* boom = GameObject::create("Explosion");
        // The explosion is placed before it is switched on, so that its distance is taken from the
        // final position. 10.9 units cost 30 hit points, while 11.0 is already out of reach.
        boom->setActive(false);
        boom->transform().setPosition(player->transform().position() + Vec3(0, 0, c.distance));
        boom->addComponent<Checkexplosion>();
        boom->setActive(true);
        EXPECT_FLOAT_EQ(player->hitpoints, 100) << "the check waits a moment";
        engine.frame(kFrame);
        EXPECT_FLOAT_EQ(player->hitpoints, c.hurts ? 70 : 100);
        EXPECT_EQ(shake->isInState("ShakeStand"), c.hurts);
        engine.world().destroy(boom);
    }
}

TEST_F(RolesTest, MarkerFacesThePlayerKeepingItsRoll) {
    GameObject* marker = GameObject::create("Marker");
    // The marker is 30 units above the player and 30 north of him, which makes the pitch 45
    // degrees and the yaw 180. The roll of 25 is set beforehand and must come through the turn
    // unchanged.
    marker->transform().setPosition({0, 30, -40 + 30});
    marker->transform().setEulerAngles({0, 0, 25});
    marker->addComponent<Lookplayer>();
    engine.frame(kFrame);
    const Vec3 e = marker->transform().eulerAngles();
    EXPECT_NEAR(e.x, 45.0f, 0.1f);   // looking down at the player
    EXPECT_NEAR(e.y, 180.0f, 0.1f);  // who stands to the south
    EXPECT_NEAR(e.z, 25.0f, 0.1f);
}

}  // namespace
}  // namespace vantage::game
