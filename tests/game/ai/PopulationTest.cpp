#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/AIproperties.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The shipped populations of levels 2 and 3: enemies in range of the level's
// vantage point, innocents among them, an escape route that fails the level,
// and walkers that really walk the city's navigation mesh.
TEST(PopulationTest, Levels2And3AreMannedInRangeAndWalk) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(level % 2 ? "Ingame1" : "Ingame2")),
                  "");
        engine.frame(1.0f / 60.0f);
        GameObject* setup = GameObject::find("Levels/Level" + std::to_string(level));
        ASSERT_NE(setup, nullptr);
        GameObject* marker = setup->child("Playerposition");
        ASSERT_NE(marker, nullptr);
        const Vec3 vantage = marker->transform().position();

        auto people = setup->getComponentsInChildren<AIproperties>();
        std::map<const AIproperties*, Vec3> from;
        int enemies = 0, innocents = 0;
        for (const AIproperties* ai : people) {
            from[ai] = ai->transform().position();
            if (ai->_Typeofplayer == AIplayertype::Crowd) {
                ++innocents;
                continue;
            }
            ++enemies;
            const float range = glm::length(from[ai] - vantage);
            EXPECT_GE(range, 40.0f) << ai->gameObject().name();
            EXPECT_LE(range, 150.0f) << ai->gameObject().name();
        }
        EXPECT_GE(enemies, 4);
        EXPECT_GE(innocents, 1);
        EXPECT_EQ(UIcontrol::Leveltarget, enemies);

        bool escape = false;
        for (const BoxCollider* box : setup->getComponentsInChildren<BoxCollider>())
            escape |= box->isTrigger && box->gameObject().compareTag("Failtrigger");
        EXPECT_TRUE(escape);

        engine.runFrames(180, 1.0f / 60.0f);
        for (const AIproperties* ai : people) {
            if (ai->_CurrentPlayerStatus != AIplayerstatus::Walk) continue;
            EXPECT_GT(glm::length(ai->transform().position() - from[ai]), 2.0f)
                << ai->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace vantage::game
