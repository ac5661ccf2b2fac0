/*
 * Runs enemy and crowd characters through simulated frames and checks how they take damage, die,
 * flee, patrol, shoot and freeze. The fixture starts a level controller and a player first; a
 * character is then built by hand, and the next frame registers it and gives it its health. From
 * there the tests apply damage or change its status, step time with runSeconds, and read the
 * result from the character, its agent and its animator. Kills and the level's target are static
 * counters on UIcontrol, and when they meet, the last victim waits for a replay bullet before it
 * falls.
 */
#include "game/ai/AIproperties.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ai/Shootfunctionality.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A level with its controller and player, and characters built in code: a
// root with agent and animator, two ragdoll bones with hit boxes.
class AIpropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level numbers start at 1, so level 2 takes the second entry of the table below, 80. The
        // value is static, and setting it here undoes what an earlier test left.
        UIcontrol::Levelselected = 2;
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        level->LevelHealthvalues = {50, 80, 120};
        GameObject* controls = GameObject::create("Allcontrols", &levelObj->transform());
        GameObject* cause = GameObject::create("Causetext", &levelObj->transform());
        // Starts hidden, so that finding it active later proves a failure message was shown.
        cause->setActive(false);
        level->Allcontrols = controls;
        level->Causetextobj = cause;
        level->Levelcausetext = cause->addComponent<Text>();

        GameObject* playerObj = GameObject::create("Player");
        playerObj->transform().setPosition({0, 30, 0});
        player = playerObj->addComponent<playercontroller>();
        // Starts the level and the player before a test creates characters, which look for both in
        // their own first frame.
        engine.frame(kFrame);
    }

    // The character is wired but not yet started: until the caller runs a frame it is not
    // registered with the level and has no level health. Tests use that gap to set the type's
    // options, paths and status.
    AIproperties* character(AIplayertype type, Vec3 at = {0, 0, 0}) {
        GameObject* g = GameObject::create("AIplayer");
        g->transform().setPosition(at);
        auto* ai = g->addComponent<AIproperties>();
        ai->_Typeofplayer = type;
        auto* anim = g->addComponent<Animator>();
        anim->controller = AnimatorController::load("AIplayer").value();
        ai->_Playeranim = anim;
        auto* agent = g->addComponent<NavAgent>();
        agent->speed = 0;  // as authored: nobody moves before its status says so
        ai->_Thisagent = agent;
        for (const char* part : {"Hips", "Head"}) {
            GameObject* bone = GameObject::create(part, &g->transform());
            auto* body = bone->addComponent<Rigidbody>();
            ai->Allrigidbodyobjs.emplace_back(body);
            // The link back to the character is what lets damage on a bone reach its health.
            bone->addComponent<Hitbox>()->_Aiproperties = ai;
        }
        GameObject* arrow = GameObject::create("Arrow", &g->transform());
        ai->Arrowobj = arrow;
        return ai;
    }

    // The way points are the children, walked in the order given.
    GameObject* path(std::initializer_list<Vec3> points) {
        GameObject* p = GameObject::create("Path");
        for (Vec3 at : points)
            GameObject::create("Point", &p->transform())->transform().setPosition(at);
        return p;
    }

    // One body that is still kinematic makes this false. An empty list would count as ragdolled,
    // but character() adds two bodies.
    static bool ragdolled(const AIproperties& ai) {
        for (const auto& body : ai.Allrigidbodyobjs)
            if (body->isKinematic()) return false;
        return true;
    }

    // Rounds to the nearest frame, so a float quotient just under a whole number does not lose
    // one: 2.5 s is 150 frames.
    void runSeconds(float seconds) { engine.runFrames(int(seconds / kFrame + 0.5f), kFrame); }

    Engine engine;
    // These pointers do not own their objects. A test that destroys the level or the player must
    // not use the pointer afterwards.
    UIcontrol* level = nullptr;
    playercontroller* player = nullptr;
};

// Three characters register in the order they were made, but only the two enemies count towards
// the target. The innocent gets 1 health instead of the table's 80, so a single hit kills.
TEST_F(AIpropertiesTest, EnemiesRegisterRaiseTheTargetAndTakeTheLevelsHealth) {
    AIproperties* a = character(AIplayertype::AIPlayer);
    AIproperties* b = character(AIplayertype::AIPlayer);
    AIproperties* innocent = character(AIplayertype::Crowd);
    engine.frame(kFrame);
    EXPECT_EQ(UIcontrol::Leveltarget, 2);
    ASSERT_EQ(level->AllAIagents.size(), 3u);
    EXPECT_EQ(level->AllAIagents[2].get(), &innocent->gameObject());
    EXPECT_EQ(a->Healthvalue, 80);  // level 2's entry, whatever the spawner gave
    EXPECT_EQ(b->Healthvalue, 80);
    EXPECT_EQ(innocent->Healthvalue, 1);
    EXPECT_TRUE(a->Arrowobj->activeSelf());
    EXPECT_FALSE(innocent->Arrowobj->activeSelf());
    EXPECT_EQ(a->playerObject(), &player->gameObject());
    EXPECT_EQ(innocent->playerObject(), nullptr);
    EXPECT_FALSE(ragdolled(*a));  // bodies start animated
}

TEST_F(AIpropertiesTest, WithoutALevelControllerNothingRegistersAndHealthStays) {
    engine.world().destroy(&level->gameObject());
    // Lets the removal take effect before the character is created, so that it finds no level.
    engine.frame(kFrame);
    // Cleared by hand, so that any registration would show as a count above zero.
    UIcontrol::Leveltarget = 0;
    AIproperties* a = character(AIplayertype::AIPlayer);
    a->Healthvalue = 30;
    engine.frame(kFrame);
    EXPECT_EQ(UIcontrol::Leveltarget, 0);
    EXPECT_EQ(a->Healthvalue, 30);
    // Damage equal to the remaining health is already fatal, and the body falls at once.
    a->CheckHealth(30);
    EXPECT_TRUE(a->Isdead);
    EXPECT_TRUE(ragdolled(*a));
}

TEST_F(AIpropertiesTest, AShortHealthTableKeepsTheGivenHealthAndLogs) {
    // The table has three entries, so level 9 has none and the 70 given below must survive.
    UIcontrol::Levelselected = 9;
    Log::setCapture(true);
    AIproperties* a = character(AIplayertype::AIPlayer);
    a->Healthvalue = 70;
    engine.frame(kFrame);
    EXPECT_EQ(a->Healthvalue, 70);
    EXPECT_NE(Log::takeCaptured().find("no enemy health for level 9"), std::string::npos);
    // Capture is a global switch of the log and would otherwise stay on for later tests.
    Log::setCapture(false);
}

TEST_F(AIpropertiesTest, OneShotKillStillPlaysInjuredThenRagdolls) {
    AIproperties* victim = character(AIplayertype::AIPlayer);
    character(AIplayertype::AIPlayer);  // another enemy left: not the last kill
    engine.frame(kFrame);
    // Far more than the 80 health, yet the wound reaction is still triggered and the flight still
    // scheduled by the same call.
    victim->CheckHealth(1000);
    EXPECT_TRUE(victim->_Playeranim->getTrigger("Injured"));
    EXPECT_TRUE(victim->isInvoking("Runaway"));
    EXPECT_TRUE(victim->Isdead);
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 1);
    EXPECT_TRUE(ragdolled(*victim));
    EXPECT_FALSE(victim->_Playeranim->enabled());
    EXPECT_FALSE(victim->_Thisagent->enabled());
    EXPECT_FALSE(victim->Arrowobj->activeSelf());
    EXPECT_FALSE(playercontroller::Finalbulletnow);

    // Allows the flight that is already pending, so that only being dead can stop it. The 2.5 s
    // below run past its 2 s delay.
    victim->Shoudlrunaway = true;
    runSeconds(2.5f);  // the flight finds the character dead
    EXPECT_EQ(victim->_CurrentPlayerStatus, AIplayerstatus::Idle);
    victim->CheckHealth(10);  // a dead body takes no more
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 1);
}

TEST_F(AIpropertiesTest, OnlyTheFirstWoundReactsAndFleesAlongTheExtractionPath) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    ai->Shoudlrunaway = true;
    // The first point is the nearer one, and the flight must head there first.
    ai->Extractionpath = path({{0, 0, 20}, {0, 0, 40}});
    engine.frame(kFrame);
    ai->CheckHealth(10);
    engine.frame(kFrame);
    EXPECT_TRUE(ai->_Playeranim->isInState("Injured"));
    runSeconds(1.2f);  // the stagger plays once
    EXPECT_TRUE(ai->_Playeranim->isInState("Idle"));
    // A second wound costs health, 80 - 10 - 10 = 60, but starts no new stagger and no new flight.
    ai->CheckHealth(10);
    engine.frame(kFrame);
    EXPECT_TRUE(ai->_Playeranim->isInState("Idle"));
    EXPECT_EQ(ai->Healthvalue, 60);

    // The steps since the wound add up to 1 + 72 + 1 + 48 = 122 frames, just over 2 s.
    runSeconds(0.8f);  // flight 2 s after the first wound
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Run);
    ASSERT_EQ(ai->Allpoints.size(), 2u);
    EXPECT_EQ(ai->_Thisagent->destination(), Vec3(0, 0, 20));
    // The status has changed; one more frame carries it to the agent's speed and the animator.
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(ai->_Thisagent->speed, 6.0f);
    EXPECT_TRUE(ai->_Playeranim->isInState("Run"));
}

TEST_F(AIpropertiesTest, LastKillFreezesTheBodyUntilTheBulletArrives) {
    // The only enemy in the level, so its death brings the kills up to the target of 1.
    AIproperties* ai = character(AIplayertype::AIPlayer, {0, 0, 60});
    engine.frame(kFrame);
    ai->CheckHealth(500);
    EXPECT_TRUE(ai->Isdead);
    EXPECT_EQ(UIcontrol::Noofenemieskilled, UIcontrol::Leveltarget);
    EXPECT_TRUE(playercontroller::Finalbulletnow);
    EXPECT_FALSE(ai->_Playeranim->enabled());
    EXPECT_FALSE(ai->_Thisagent->enabled());
    // Shows that time alone does not drop the body; it waits for Deathcheck.
    runSeconds(1.0f);
    EXPECT_FALSE(ragdolled(*ai));  // still standing in its pose
    EXPECT_TRUE(ai->Arrowobj->activeSelf());

    ai->Deathcheck();  // the replay bullet reaches it
    EXPECT_TRUE(ragdolled(*ai));
    EXPECT_FALSE(ai->Arrowobj->activeSelf());
}

// With no player there is no replay bullet to wait for, so the final victim must not be left
// standing.
TEST_F(AIpropertiesTest, LastKillWithoutAPlayerFallsAtOnce) {
    engine.world().destroy(&player->gameObject());
    AIproperties* ai = character(AIplayertype::AIPlayer);
    engine.frame(kFrame);
    ai->CheckHealth(500);
    EXPECT_TRUE(ragdolled(*ai));
}

TEST_F(AIpropertiesTest, KillingAnInnocentFailsTheLevelFourSecondsLater) {
    AIproperties* innocent = character(AIplayertype::Crowd);
    AIproperties* enemy = character(AIplayertype::AIPlayer);
    engine.frame(kFrame);
    // One point is enough for an innocent. The kill is not added to the enemies killed.
    innocent->CheckHealth(1);
    EXPECT_TRUE(innocent->Isdead);
    EXPECT_TRUE(ragdolled(*innocent));
    EXPECT_EQ(level->Levelcausetext->text, "YOU'VE KILLED AN INNOCENT!");
    EXPECT_TRUE(level->Causetextobj->activeSelf());
    EXPECT_FALSE(level->Allcontrols->activeSelf());
    EXPECT_FALSE(enemy->_Playeranim->enabled());  // everyone frozen
    EXPECT_EQ(UIcontrol::Noofenemieskilled, 0);
    // 3.9 s and then 4.1 s bracket the four-second delay between the message and the failure.
    runSeconds(3.9f);
    EXPECT_FALSE(level->IsLevelfail);
    runSeconds(0.2f);
    EXPECT_TRUE(level->IsLevelfail);
}

// The first wound turns the shooter on the player and starts a ten-second limit. Killing it at 9 s
// must cancel the failure; the 15 s that follow carry both cases well past the limit.
TEST_F(AIpropertiesTest, WoundedShootplayerShooterMustDieWithinTenSeconds) {
    struct Case {
        const char* name;
        float killAfter;  // < 0: never
        bool fails;
    };
    for (const Case c : {Case{"left alive", -1.0f, true}, Case{"killed at 9 s", 9.0f, false}}) {
        SCOPED_TRACE(c.name);
        // The level is shared by both passes, so the first one's failure must be cleared.
        level->IsLevelfail = false;
        AIproperties* shooter = character(AIplayertype::AIPlayer, {10, 0, 40});
        auto* gun = shooter->gameObject().addComponent<Shootfunctionality>();
        gun->_Currentplayertype = Shootplayertype::Shootplayer;
        gun->_playeranim = shooter->_Playeranim;
        character(AIplayertype::AIPlayer);  // so the shooter is not the final kill
        engine.frame(kFrame);

        shooter->CheckHealth(10);
        EXPECT_EQ(shooter->_CurrentPlayerStatus, AIplayerstatus::Shootplayer);
        EXPECT_TRUE(gun->isInvoking("Shootnow"));
        engine.frame(kFrame);
        // Turned to face the player up on the roof.
        const Vec3 toPlayer = glm::normalize(Vec3(0, 30, 0) - Vec3(10, 0, 40));
        // A dot product above 0.999 means within about 2.6 degrees. The direction includes the 30
        // m of height, so the shooter has to tilt upwards as well as turn.
        EXPECT_GT(glm::dot(shooter->transform().forward(), toPlayer), 0.999f);

        if (c.killAfter > 0) {
            runSeconds(c.killAfter);
            shooter->CheckHealth(1000);
        }
        runSeconds(15.0f);
        EXPECT_EQ(level->IsLevelfail, c.fails);
        // Removes this pass's characters, so that the next one starts with an empty list. Entries
        // may refer to objects that are already gone, hence the check.
        for (auto& ai : level->AllAIagents)
            if (ai) engine.world().destroy(ai.get());
        level->AllAIagents.clear();
        engine.frame(kFrame);
    }
}

TEST_F(AIpropertiesTest, PatrolWalksItsPointsIdlesAtTheEndAndComesBack) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    ai->IsPatrol = true;
    ai->Patrolingpath = path({{0, 0, 6}, {6, 0, 6}});
    ai->_CurrentPlayerStatus = AIplayerstatus::Walk;
    engine.frame(kFrame);
    EXPECT_EQ(ai->_Thisagent->destination(), Vec3(0, 0, 6));
    runSeconds(2.0f);  // 3 m/s: 5 m to within a metre of the first point
    EXPECT_EQ(ai->Pathcount, 1);
    EXPECT_EQ(ai->_Thisagent->destination(), Vec3(6, 0, 6));
    // The second leg is about 6.1 m, less the one metre of tolerance, or 1.7 s at 3 m/s. It ends
    // about 3.4 s into the patrol, inside these 4 s.
    runSeconds(2.0f);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Idle);
    // The index is back at the start, so the next round begins with the first point.
    EXPECT_EQ(ai->Pathcount, 0);
    const Vec3 rest = ai->transform().position();
    runSeconds(2.0f);  // idles 3 s at the last point
    EXPECT_LT(glm::length(ai->transform().position() - rest), 0.01f);
    // The pause that began near 3.4 s ends near 6.4 s; the previous check stood at 6 s and this
    // one stands at 7 s.
    runSeconds(1.0f);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Walk);
    EXPECT_EQ(ai->_Thisagent->destination(), Vec3(0, 0, 6));
}

// With a single point there is nowhere to walk back to, so arrival schedules no new walk. The 6 s
// waited afterwards are twice the usual pause.
TEST_F(AIpropertiesTest, OnePointPatrolEndsIdleForGood) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    ai->IsPatrol = true;
    ai->Patrolingpath = path({{0, 0, 5}});
    ai->_CurrentPlayerStatus = AIplayerstatus::Walk;
    runSeconds(3.0f);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Idle);
    EXPECT_FALSE(ai->isInvoking("Walknow"));
    runSeconds(6.0f);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Idle);
    EXPECT_FLOAT_EQ(ai->_Thisagent->speed, 0.0f);
}

TEST_F(AIpropertiesTest, ZeroWalkspeedIgnoresTheWalkStatus) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    ai->Walkspeed = 0;
    ai->Patrolingpath = path({{0, 0, 20}});
    engine.frame(kFrame);
    // Drops a trigger left from the first frame. Otherwise it could return the animator to Idle
    // and hide a walk that had wrongly begun.
    ai->_Playeranim->resetTrigger("Idle");
    ai->Walknow();
    runSeconds(1.0f);
    EXPECT_TRUE(ai->_Playeranim->isInState("Idle"));
    EXPECT_FLOAT_EQ(ai->transform().position().z, 0.0f);
}

TEST_F(AIpropertiesTest, AMoveWithoutWayPointsIdlesOnceArrived) {
    // Nowhere to go counts as arrived: the character idles instead of walking
    // or running on the spot; a patrol tries again 3 s later.
    struct Case {
        const char* name;
        bool patrol;
        bool wounded;  // a runaway with no extraction path
    };
    // The three ways into a move: a plain walk, a patrol and a flight. Only the patrol may leave a
    // new walk scheduled.
    for (const Case c :
         {Case{"walk", false, false}, Case{"patrol", true, false}, Case{"runaway", false, true}}) {
        AIproperties* ai = character(AIplayertype::AIPlayer);
        ai->IsPatrol = c.patrol;
        ai->Shoudlrunaway = c.wounded;
        ai->Pathcount = 3;  // out of range: only guarded, never read
        if (c.wounded) {
            engine.frame(kFrame);
            ai->CheckHealth(10);
            runSeconds(2.1f);  // the flight starts 2 s after the wound
        } else {
            ai->_CurrentPlayerStatus = AIplayerstatus::Walk;
            // Six frames are enough, since with no points there is no distance to cover.
            runSeconds(0.1f);
        }
        EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Idle) << c.name;
        EXPECT_FLOAT_EQ(ai->_Thisagent->speed, 0.0f) << c.name;
        EXPECT_EQ(ai->Pathcount, 0) << c.name;
        EXPECT_EQ(ai->isInvoking("Walknow"), c.patrol) << c.name;
    }
}

TEST_F(AIpropertiesTest, FreezingStopsAndResumesMovementButNotTheDead) {
    AIproperties* walker = character(AIplayertype::AIPlayer);
    AIproperties* dead = character(AIplayertype::AIPlayer);
    character(AIplayertype::AIPlayer);
    walker->Patrolingpath = path({{0, 0, 50}});
    walker->_CurrentPlayerStatus = AIplayerstatus::Walk;
    runSeconds(1.0f);
    dead->CheckHealth(1000);
    // About 3 m after one second at 3 m/s; the bounds of 2 m leave room for a slower start.
    const float moved = walker->transform().position().z;
    EXPECT_GT(moved, 2.0f);

    level->DisEngageallAgents();
    EXPECT_FALSE(walker->_Playeranim->enabled());
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(walker->transform().position().z, moved);
    // Freezing leaves the status alone, and that is what lets the walk carry on afterwards.
    EXPECT_EQ(walker->_CurrentPlayerStatus, AIplayerstatus::Walk);

    // Resuming goes through the same list that holds the dead character, which must stay switched
    // off.
    level->EnableEngageallAgents();
    EXPECT_TRUE(walker->_Playeranim->enabled());
    EXPECT_FALSE(dead->_Playeranim->enabled());
    EXPECT_FALSE(dead->_Thisagent->enabled());
    runSeconds(1.0f);
    EXPECT_GT(walker->transform().position().z, moved + 2.0f);
}

TEST_F(AIpropertiesTest, CarriedGunShowsItsSlotAndArmsTheCharacter) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    for (int i = 0; i < 6; ++i)
        ai->Allobjectset.emplace_back(GameObject::create("Carry", &ai->transform()));
    // Has to be set before the first frame, which shows the carried object. A gun belongs to slot
    // 4 of the six.
    ai->_Extracarryobjects = Extraobjecttype::Gun;
    engine.frame(kFrame);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ai->Allobjectset[size_t(i)]->activeSelf(), i == 4) << i;
    EXPECT_TRUE(ai->Isholdinggun);
    EXPECT_TRUE(ai->_Playeranim->getBool("Gun"));
    EXPECT_EQ(ai->_Playeranim->getInteger("AnimVal"), 0);  // armed: no variant
    EXPECT_TRUE(ai->_Playeranim->isInState("Gunidle"));
}

TEST_F(AIpropertiesTest, HitBoxesScaleDamageAndReportTheLevelsZones) {
    AIproperties* ai = character(AIplayertype::AIPlayer);
    AIproperties* innocent = character(AIplayertype::Crowd);
    AIproperties* shot = character(AIplayertype::AIPlayer);
    engine.frame(kFrame);
    auto* head = ai->gameObject().child("Head")->getComponent<Hitbox>();
    // The multiplier applies before the damage reaches the character: 20 * 3 = 60 off 80 leaves
    // 20.
    head->Multiplier = 3;
    head->Applydamage(20);
    EXPECT_EQ(ai->Healthvalue, 20);

    GameObject* zone = GameObject::create("Zone");
    auto* volume = zone->addComponent<BoxCollider>();
    volume->isTrigger = true;
    zone->setTag("Shoottrigger");
    // The trigger event is called by hand, so no body has to move into the zone.
    head->onTriggerEnter(*volume);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Idle);  // not a checking box
    head->CheckTrigger = true;
    head->onTriggerEnter(*volume);
    EXPECT_EQ(ai->_CurrentPlayerStatus, AIplayerstatus::Shoot);

    auto* civilian = innocent->gameObject().child("Hips")->getComponent<Hitbox>();
    civilian->CheckTrigger = true;
    zone->setTag("Failtrigger");
    civilian->onTriggerEnter(*volume);
    EXPECT_FALSE(level->Causetextobj->activeSelf());  // civilians ignore zones
    // A body carried or thrown into the zone after the kill is no escape.
    auto* corpse = shot->gameObject().child("Hips")->getComponent<Hitbox>();
    corpse->CheckTrigger = true;
    corpse->Applydamage(1000);
    ASSERT_TRUE(shot->Isdead);
    corpse->onTriggerEnter(*volume);
    EXPECT_FALSE(level->Causetextobj->activeSelf());
    // The zone still has the failing tag, and this time the box belongs to a living enemy. The
    // message shows at once and the failure follows about 4 s later.
    head->onTriggerEnter(*volume);
    EXPECT_TRUE(level->Causetextobj->activeSelf());
    runSeconds(4.1f);
    EXPECT_TRUE(level->IsLevelfail);
}

}  // namespace
}  // namespace vantage::game
