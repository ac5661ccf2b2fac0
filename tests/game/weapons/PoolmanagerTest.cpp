/*
 * Runs the pool component against small prefab files written to a temporary directory, so the
 * results do not depend on the game's own assets. The fixture points the asset root there, loads
 * two templates and assigns them, and the tests then request effects until the cap of ten or
 * compare copies made below it.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "game/weapons/Poolmanager.h"
#include "support/TempDir.h"

namespace vantage::game {
namespace {

class PoolmanagerTest : public ::testing::Test {
protected:
    // The root is switched and the cache cleared before any load, otherwise Prefab::load could
    // return an asset cached from another root.
    void SetUp() override {
        previousRoot = Assets::root();
        Assets::setRoot(dir.str());
        Assets::clearCache();
        dir.write("prefabs/Spark.json",
                  R"({"name": "Spark", "transform": {"position": [1, 2, 3]}})");
        dir.write("prefabs/Boom.json", R"({"name": "Boom", "active": false})");
        GameObject* g = GameObject::create("Pools");
        pools = g->addComponent<Poolmanager>();
        pools->Hiteffect = Prefab::load("Spark").value();
        pools->Expolosion1 = Prefab::load("Boom").value();
    }
    // Root and cache are shared by the whole process, so both are put back for the tests that
    // follow.
    void TearDown() override {
        Assets::setRoot(previousRoot);
        Assets::clearCache();
    }
    test::TempDir dir;
    std::string previousRoot;
    Engine engine;
    Poolmanager* pools = nullptr;
};

TEST_F(PoolmanagerTest, GrowsToItsCapThenReusesFreeObjectsThenRunsOut) {
    EXPECT_EQ(Poolmanager::Obj.get(), pools);
    std::vector<GameObject*> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(pools->GetHiteffectobj());
    for (GameObject* g : taken) {
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->activeSelf());  // the template's active state
        EXPECT_FLOAT_EQ(g->transform().position().y, 2.0f);
    }
    EXPECT_EQ(pools->GetHiteffectobj(), nullptr);  // all ten still busy

    // Freeing two objects shows the scan order: the one at index 3 must come back before the one
    // at index 7.
    taken[3]->setActive(false);
    taken[7]->setActive(false);
    GameObject* reused = pools->GetHiteffectobj();
    EXPECT_EQ(reused, taken[3]);  // first free one, scanning from the front
    EXPECT_TRUE(reused->activeSelf());
    EXPECT_EQ(pools->Hiteffectpool.size(), 10u);
}

TEST_F(PoolmanagerTest, KeepsCreatingBelowTheCapEvenWhenOthersAreFree) {
    GameObject* a = pools->GetExplosion1obj();
    GameObject* b = pools->GetExplosion1obj();
    ASSERT_TRUE(a && b);
    // Activating such a copy is left to the caller.
    EXPECT_FALSE(a->activeSelf());  // inactive template, not activated by the pool
    GameObject* c = pools->GetExplosion1obj();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pools->Explosion1pool.size(), 3u);
    // SetUp assigns templates for two effects only, so this request has nothing to copy and yields
    // null.
    EXPECT_EQ(pools->GetSmgbulletobj(), nullptr);  // no template authored
}

}  // namespace
}  // namespace vantage::game
