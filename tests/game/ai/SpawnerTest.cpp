/*
 * Checks how a CreateAIplayer turns its settings into a character made from a shipped template.
 * Every test follows the same two steps: spawner() builds an inactive spawner and fills it in,
 * then spawn() switches it on and fetches the character made at that moment. Between that moment
 * and the first frame the character exists but has not started, and this is when the spawner's
 * settings must reach it. No level controller exists here, so health and behaviour come from the
 * spawner and the template alone.
 */
#include "game/ai/CreateAIplayer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "game/ai/AIproperties.h"
#include "game/ai/Shootfunctionality.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Spawners made in code over the shipped character templates, configured
// before they come to life as the scene loader does.
class SpawnerTest : public ::testing::Test {
protected:
    // The default role, Shootplayer, leaves the template's own status alone. The spawner stays
    // inactive on return so that a test can change more settings before calling spawn().
    CreateAIplayer* spawner(int number, Typeofplayer type,
                            Playertypevalue role = Playertypevalue::Shootplayer,
                            Shootingplayer shooting = Shootingplayer::Cop) {
        GameObject* g = GameObject::create("Spawner");
        g->setActive(false);
        g->transform().setPosition({4, 0, 9});
        auto* s = g->addComponent<CreateAIplayer>();
        s->Playerindexnumber = number;
        s->_Playertype = type;
        s->_Currentplayertype = role;
        s->_Shootingplayer = shooting;
        return s;
    }
    // The character is made during setActive, so it can be read straight away without running a
    // frame. A spawner that made nothing gives null.
    AIproperties* spawn(CreateAIplayer* s) {
        s->gameObject().setActive(true);
        GameObject* made = s->spawned();
        return made ? made->getComponent<AIproperties>() : nullptr;
    }

    // Being a member, the engine is there before a test creates its first object.
    Engine engine;
};

TEST_F(SpawnerTest, CrowdSpawnersDrawTemplate20Or21WhateverTheirNumber) {
    std::set<std::string> seen;
    // Sixteen seeds are drawn, and both crowd templates have to turn up among them. The spawner's
    // own number, 3, must have no effect.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        Random::seed(seed);
        AIproperties* ai = spawn(spawner(3, Typeofplayer::Crowd));
        ASSERT_NE(ai, nullptr);
        seen.insert(ai->gameObject().name());
        // A crowd spawner keeps the template's own type.
        EXPECT_EQ(ai->_Typeofplayer, AIplayertype::Crowd);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"AIplayer20", "AIplayer21"}));
}

TEST_F(SpawnerTest, TypeRulesOverAnyTemplate) {
    struct Case {
        int number;
        Typeofplayer type;
        AIplayertype expected;
    };
    // The spawner's type wins over the template: Normalplayer turns even templates 1 and 6 into
    // Crowd, and AIplayer turns crowd template 20 into an AIPlayer.
    const Case cases[] = {
        {1, Typeofplayer::Normalplayer, AIplayertype::Crowd},
        {6, Typeofplayer::Normalplayer, AIplayertype::Crowd},
        {21, Typeofplayer::Normalplayer, AIplayertype::Crowd},
        {20, Typeofplayer::AIplayer, AIplayertype::AIPlayer},
        {7, Typeofplayer::AIplayer, AIplayertype::AIPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        AIproperties* ai = spawn(spawner(c.number, c.type));
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->_Typeofplayer, c.expected);
    }
}

TEST_F(SpawnerTest, CopiesSettingsBeforeTheCharacterStartsAtTheSceneRoot) {
    // Each setting differs from what a bare spawner would pass on, and most are read back after
    // the first frame to see that starting did not overwrite them.
    CreateAIplayer* s = spawner(5, Typeofplayer::AIplayer, Playertypevalue::Idle);
    GameObject* path = GameObject::create("Path");
    GameObject::create("P1", &path->transform())->transform().setPosition({4, 0, 20});
    s->Healthvalue = 77;
    s->Shouldrunaway = true;
    s->Isholdingun = true;
    s->Ispatrolnow = true;
    s->Patrolpath = path;
    s->Extractionpath = path;
    s->_Extracarryobjects = Extraobjecttype::Bomb;
    AIproperties* ai = spawn(s);
    ASSERT_NE(ai, nullptr);
    // If the character had already started here, the settings would have come too late for its
    // start to use them.
    EXPECT_FALSE(ai->started());
    EXPECT_EQ(ai->transform().parent(), nullptr);
    EXPECT_EQ(ai->transform().position(), Vec3(4, 0, 9));
    EXPECT_TRUE(s->gameObject().activeSelf()) << "the spawner stays";
    engine.frame(kFrame);
    // No level controller: the spawner's health stands.
    EXPECT_EQ(ai->Healthvalue, 77);
    EXPECT_TRUE(ai->Shoudlrunaway);
    EXPECT_TRUE(ai->IsPatrol);
    EXPECT_EQ(ai->Extractionpath.get(), path);
    // The path has one child, P1, so exactly one patrol point is expected. The carried objects are
    // found by position, with the bomb at index 3, so at least four must exist before it is read.
    ASSERT_EQ(ai->Allpoints.size(), 1u);
    ASSERT_GE(ai->Allobjectset.size(), 4u);
    EXPECT_TRUE(ai->Allobjectset[3]->activeSelf()) << "the bomb is shown";
}

TEST_F(SpawnerTest, InitialBehaviour) {
    struct Case {
        Playertypevalue role;
        AIplayerstatus before, after;  // status at once and 1.1 s later
    };
    const Case cases[] = {
        {Playertypevalue::Idle, AIplayerstatus::Idle, AIplayerstatus::Idle},
        {Playertypevalue::Move, AIplayerstatus::Idle, AIplayerstatus::Walk},
        {Playertypevalue::Run, AIplayerstatus::Idle, AIplayerstatus::Run},
        // The template's own status stands (template 4 is authored idle).
        {Playertypevalue::Shootplayer, AIplayerstatus::Idle, AIplayerstatus::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.role));
        CreateAIplayer* s = spawner(4, Typeofplayer::AIplayer, c.role);
        // Somewhere to go, so that a move lasts.
        GameObject* path = GameObject::create("Path");
        // The spawner stands at z = 9, so this point is 51 units away and the character is still
        // under way when its status is read.
        GameObject::create("P1", &path->transform())->transform().setPosition({4, 0, 60});
        s->Patrolpath = path;
        AIproperties* ai = spawn(s);
        ASSERT_NE(ai, nullptr);
        // A Move or Run role takes effect about a second after spawning. 54 frames (0.9 s) must
        // still show the idle status, and 12 more (1.1 s in all) must show the new one.
        engine.runFrames(54, kFrame);
        EXPECT_EQ(ai->_CurrentPlayerStatus, c.before);
        engine.runFrames(12, kFrame);
        EXPECT_EQ(ai->_CurrentPlayerStatus, c.after);
    }
}

TEST_F(SpawnerTest, ShootingRules) {
    struct Case {
        int number;
        Shootingplayer shooting;
        bool keeps;
        Shootplayertype type;
    };
    // None takes the shooter off the template, Shootplayer makes it the passive kind, and Cop and
    // Gangsters both become Gangster. Template 4 has no shooter, and asking for one does not add
    // it.
    const Case cases[] = {
        {3, Shootingplayer::None, false, {}},
        {3, Shootingplayer::Shootplayer, true, Shootplayertype::Shootplayer},
        {3, Shootingplayer::Cop, true, Shootplayertype::Gangster},
        {3, Shootingplayer::Gangsters, true, Shootplayertype::Gangster},
        // No shooter on the template: nothing changes.
        {4, Shootingplayer::Shootplayer, false, {}},
    };
    for (const Case& c : cases) {
        // Number and shooting value are joined into one trace value, since template 3 comes up
        // four times.
        SCOPED_TRACE(c.number * 10 + int(c.shooting));
        AIproperties* ai =
            spawn(spawner(c.number, Typeofplayer::AIplayer, Playertypevalue::Idle, c.shooting));
        ASSERT_NE(ai, nullptr);
        auto* shooter = ai->getComponent<Shootfunctionality>();
        EXPECT_EQ(shooter != nullptr, c.keeps);
        if (shooter) {
            EXPECT_EQ(shooter->_Currentplayertype, c.type);
        }
        const float radius = ai->_Thisagent->radius;
        // The narrow radius depends on the template and not on the shooter that remains: template
        // 3 with None loses its shooter and still gets 0.1.
        if (c.number != 4) {
            EXPECT_FLOAT_EQ(radius, 0.1f) << "shooters stand close to cover";
        } else {
            EXPECT_GT(radius, 0.1f);
        }
    }
}

TEST_F(SpawnerTest, MissingTemplateIsLoggedAndLeavesNothing) {
    CreateAIplayer* s = spawner(999, Typeofplayer::AIplayer);
    // The roots are counted once the spawner exists, so only an object left behind by the failed
    // spawn could change the number.
    const size_t roots = engine.world().roots().size();
    EXPECT_EQ(spawn(s), nullptr);
    EXPECT_EQ(engine.world().roots().size(), roots);
    // One more frame shows that a spawner without a character can still be updated.
    engine.frame(kFrame);
}

}  // namespace
}  // namespace vantage::game
