/*
 * Exercises the pool's two ways of serving a request: below its cap it copies the template, and at
 * the cap it hands out the first inactive object, or null when none is free. An object's active
 * flag is what marks it as busy, so the tests free objects by deactivating them. Filling in
 * advance and looking up a free object without activating it are checked as well.
 */
#include "game/weapons/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"

namespace vantage::game {
namespace {

// The position (1, 2, 3) differs from the origin, so a copy that lost the template's pose would
// show.
std::shared_ptr<Prefab> templ(bool active) {
    auto p = std::make_shared<Prefab>();
    p->name = "Effect";
    p->root =
        Json{{"name", "Effect"}, {"active", active}, {"transform", {{"position", {1, 2, 3}}}}};
    return p;
}

TEST(ObjectPoolTest, GrowsToItsCapThenHandsOutFreeObjectsActivated) {
    struct Case {
        size_t cap;
        bool templateActive;
    };
    for (const Case c : {Case{10, true}, Case{20, true}, Case{3, false}}) {
        Engine engine;
        const auto t = templ(c.templateActive);
        ObjectPool pool(c.cap);
        std::vector<GameObject*> made;
        for (size_t i = 0; i < c.cap; ++i) {
            made.push_back(pool.take(t));
            ASSERT_NE(made.back(), nullptr) << c.cap;
            // A fresh copy keeps the template's pose and active state.
            EXPECT_EQ(made.back()->activeSelf(), c.templateActive) << c.cap;
            EXPECT_EQ(made.back()->transform().position(), Vec3(1, 2, 3)) << c.cap;
        }
        EXPECT_EQ(pool.size(), c.cap);
        // Copies of the inactive template would count as free, so they are activated to make the
        // pool truly busy.
        for (GameObject* g : made)
            g->setActive(true);
        EXPECT_EQ(pool.take(t), nullptr) << c.cap << ": all busy";

        // Two are freed: the next take uses up made[1], and made[2] stays free for the last check.
        made[1]->setActive(false);
        made[2]->setActive(false);
        GameObject* reused = pool.take(t);
        EXPECT_EQ(reused, made[1]) << c.cap << ": the first free one, in order";
        EXPECT_TRUE(reused->activeSelf()) << c.cap;
        EXPECT_EQ(pool.size(), c.cap);

        // One destroyed by someone else frees its place for a fresh copy.
        engine.world().destroy(made[0]);
        // The pool is now one below its cap, so it must create although made[2] is free.
        GameObject* fresh = pool.take(t);
        EXPECT_NE(fresh, nullptr) << c.cap;
        EXPECT_EQ(pool.size(), c.cap);
        EXPECT_EQ(pool.take(nullptr), made[2]) << c.cap << ": no template needed at the cap";
    }
}

TEST(ObjectPoolTest, BelowTheCapItCreatesEvenWhenOthersAreFree) {
    Engine engine;
    const auto t = templ(false);
    ObjectPool pool(10);
    GameObject* a = pool.take(t);
    GameObject* b = pool.take(t);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.take(nullptr), nullptr) << "below the cap a template is needed";
}

TEST(ObjectPoolTest, AFilledPoolStartsFullAndInactiveAndFirstFreeLeavesItSo) {
    Engine engine;
    ObjectPool pool(10);
    pool.fill(templ(true), Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_EQ(pool.size(), 10u);
    for (const auto& g : pool) {
        EXPECT_FALSE(g->activeSelf());
        // The pose passed to fill wins over the template's (1, 2, 3), and the copies are inactive
        // although the template is active.
        EXPECT_EQ(g->transform().position(), Vec3(0.0f));
    }
    GameObject* free = pool.firstFree();
    EXPECT_EQ(free, pool[0].get());
    EXPECT_FALSE(free->activeSelf());
    pool.fill(templ(true), Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(pool.size(), 10u) << "never past the cap";
}

}  // namespace
}  // namespace vantage::game
