/*
 * Loads each shipped mission from level 2 to 15 and checks that its content can be played, with
 * one test instance per level. Both tests take the same path: they set UIcontrol::Levelselected,
 * load the level's scene, run one frame so that the loaded objects start, then find the set-up
 * object "Levels/LevelN" and compare what it holds with the characters at the scene root. The
 * level number must be set before the load. The first test looks at people, their range and their
 * walking, the second at roles, cover, ways to lose and traffic.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CheckAIplayeralert.h"
#include "game/ai/CreateAIplayer.h"
#include "game/ai/Hostagefunctionality.h"
#include "game/ai/Shootfunctionality.h"
#include "game/ai/Vehiclemove.h"
#include "game/ai/Vehicleshandler.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// One shipped mission, levels 2 to 15.
class PopulationTest : public ::testing::TestWithParam<int> {};

// Range leaves out its upper end, so 2 to 16 gives levels 2 to 15. The name function turns the
// parameter 7 into "Level7", which makes a failing mission readable in the test name.
INSTANTIATE_TEST_SUITE_P(Missions, PopulationTest, ::testing::Range(2, 16),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A mission's population: enemies in range of the level's vantage point,
// innocents among them, and walkers that really walk the city's navigation mesh.
TEST_P(PopulationTest, MannedInRangeAndWalking) {
    {
        const int level = GetParam();
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.frame(1.0f / 60.0f);
        GameObject* setup = GameObject::find("Levels/Level" + std::to_string(level));
        ASSERT_NE(setup, nullptr);
        GameObject* marker = setup->child("Playerposition");
        ASSERT_NE(marker, nullptr);
        const Vec3 vantage = marker->transform().position();

        // Spawners in the set-up made every character, at the scene root.
        EXPECT_TRUE(setup->getComponentsInChildren<AIproperties>().empty());
        // Only root objects are searched, because the characters stand beside the set-up and not
        // under it. If their number differs from the number of spawners, some spawner made nothing
        // or a character came from elsewhere.
        std::vector<AIproperties*> people;
        for (GameObject* root : engine.world().roots())
            if (auto* ai = root->getComponent<AIproperties>()) people.push_back(ai);
        EXPECT_EQ(people.size(), setup->getComponentsInChildren<CreateAIplayer>().size());
        // Starting positions are kept for everyone, innocents too, because the walking check below
        // measures from them.
        std::map<const AIproperties*, Vec3> from;
        int enemies = 0, innocents = 0;
        for (const AIproperties* ai : people) {
            from[ai] = ai->transform().position();
            if (ai->_Typeofplayer == AIplayertype::Crowd) {
                ++innocents;
                continue;
            }
            ++enemies;
            // This is the straight-line distance, height included, so an enemy on a roof counts as
            // further away than one below him in the street.
            const float range = glm::length(from[ai] - vantage);
            EXPECT_GE(range, 40.0f) << ai->gameObject().name();
            EXPECT_LE(range, 150.0f) << ai->gameObject().name();
        }
        EXPECT_GE(enemies, 4);
        EXPECT_GE(innocents, 1);
        // The level's target counts enemies only. A Crowd character that slipped into it would
        // make the two numbers differ.
        EXPECT_EQ(UIcontrol::Leveltarget, enemies);

        // 180 frames are 3 seconds. Whoever is in the Walk state at the end must be more than 2
        // units from where he began, about 0.7 units per second. It is net distance, so a walker
        // who turned back early could fall short. The pointers in people are used again here, so
        // the characters must outlive these frames.
        engine.runFrames(180, 1.0f / 60.0f);
        for (const AIproperties* ai : people) {
            if (ai->_CurrentPlayerStatus != AIplayerstatus::Walk) continue;
            EXPECT_GT(glm::length(ai->transform().position() - from[ai]), 2.0f)
                << ai->gameObject().name();
        }
    }
}

// A mission's roles: shooters behind cover, takers with their hostages, bomb
// carriers (with the blast's alert) only where a bomb point waits, some way to
// lose besides the clock, and traffic whose every lane ends in the reset
// trigger of its track, lit at night.
TEST_P(PopulationTest, RolesCoverFailPointsAndTraffic) {
    {
        const int level = GetParam();
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.frame(1.0f / 60.0f);
        GameObject* setup = GameObject::find("Levels/Level" + std::to_string(level));
        ASSERT_NE(setup, nullptr);
        std::vector<Vec3> barriers;
        for (const Transform* t : setup->child("Population/Props")->transform().children())
            barriers.push_back(t->position());

        int cycling = 0, passive = 0, takers = 0, hostages = 0, alerts = 0;
        for (GameObject* root : engine.world().roots()) {
            // Shootplayer is the passive kind that returns fire, and other values count as cycling
            // in cover.
            if (auto* shooter = root->getComponent<Shootfunctionality>()) {
                (shooter->_Currentplayertype == Shootplayertype::Shootplayer ? passive : cycling)++;
                // One prop within 2.5 units is enough, measured between the two origins and not
                // from the prop's surface.
                bool covered = false;
                for (Vec3 b : barriers)
                    covered |= glm::length(b - root->transform().position()) < 2.5f;
                EXPECT_TRUE(covered) << "a shooter without cover";
            }
            if (auto* role = root->getComponent<Hostagefunctionality>())
                (role->_Currentplayertype == Hostagetplayertype::Gangster ? takers : hostages)++;
            alerts += root->getComponent<CheckAIplayeralert>() != nullptr;
        }
        // Takers and hostages carry the same component and differ only in its type, so equal
        // counts mean that nobody holds a missing hostage and no hostage is left without a taker.
        EXPECT_EQ(hostages, takers);
        bool escape = false, bombpoint = false;
        for (const BoxCollider* box : setup->getComponentsInChildren<BoxCollider>()) {
            escape |= box->isTrigger && box->gameObject().compareTag("Failtrigger");
            bombpoint |= box->isTrigger && box->gameObject().compareTag("Bombtrigger");
        }
        // Comparing the two truth values checks both directions: an alert without a bomb point
        // fails, and so does a bomb point without an alert.
        EXPECT_EQ(alerts > 0, bombpoint);
        EXPECT_TRUE(escape || bombpoint || takers > 0 || passive > 0) << "only the clock";
        // The first two missions as authored: one returns fire in each, level
        // 3 also has a gunman cycling in cover and a hostage scene.
        if (level == 2 || level == 3) {
            EXPECT_EQ(passive, 1);
            EXPECT_EQ(cycling, level == 3 ? 1 : 0);
            EXPECT_EQ(takers, level == 3 ? 1 : 0);
            EXPECT_TRUE(escape);
        }

        Vehicleshandler* traffic = Vehicleshandler::Obj.get();
        ASSERT_NE(traffic, nullptr);
        EXPECT_EQ(traffic->_Allvehicles.size(), traffic->points.size());
        EXPECT_GE(traffic->_Allvehicles.size(), 8u);
        // Even levels are night missions, so level 2 expects the vehicle lights on and level 3
        // expects them off.
        for (const auto& v : traffic->_Allvehicles)
            EXPECT_EQ(v->Nighmodeset->activeSelf(), level % 2 == 0);
        const GameObject* resets = setup->child("Vehicles/Resets");
        ASSERT_NE(resets, nullptr);
        ASSERT_EQ(resets->transform().children().size(), traffic->Trackpoints.size());
        // Trackpoints count from 0 and the trigger names from 1, so Trackpoints[0] belongs to
        // "Resettrigger1". A changed order on either side would pair a lane with its neighbour's
        // trigger.
        for (size_t k = 0; k < traffic->Trackpoints.size(); ++k) {
            const GameObject* reset = resets->child("Resettrigger" + std::to_string(k + 1));
            ASSERT_NE(reset, nullptr) << k;
            EXPECT_TRUE(reset->compareTag("Resettrigger"));
            const Transform& start = traffic->Trackpoints[k]->transform();
            // Height is dropped before the direction is normalised, so a trigger may sit higher or
            // lower than the track's start. A dot product above 0.99 allows about 8 degrees off
            // the lane's heading.
            const Vec3 ahead = reset->transform().position() - start.position();
            EXPECT_GT(glm::dot(glm::normalize(Vec3(ahead.x, 0, ahead.z)), start.forward()), 0.99f)
                << "reset " << k + 1 << " ends its own lane";
        }
    }
}

}  // namespace
}  // namespace vantage::game
