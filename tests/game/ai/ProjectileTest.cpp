/*
 * Fires single bullets at boxes and checks where they stop, whom they hurt, which effect they show
 * and when they switch off. The fixture fills the effect pools first; fire() then makes a bullet
 * at the origin and target() puts a box in its way, with a playercontroller whose hit points show
 * whether the damage message came. Frames are stepped by hand at one unit of travel each, so
 * positions and times can be worked out exactly. Bullets and effects are switched off and not
 * destroyed, and the tests count active pool entries to see what was shown.
 */
#include "game/ai/Projectile.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Poolmanager.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A shipped prefab, or none.
std::shared_ptr<Prefab> shipped(const std::string& name) {
    auto loaded = Prefab::load(name);
    return loaded ? *loaded : nullptr;
}

// A bullet fired along +z at 60 units per second (one unit a frame) from the
// origin, with the shipped hit and miss effects in the pools.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* pools = GameObject::create("Poolmanager");
        // The object stays inactive until both effect prefabs are assigned, so that Poolmanager
        // comes to life with them already in place.
        pools->setActive(false);
        auto* pm = pools->addComponent<Poolmanager>();
        pm->Hiteffect = shipped("Effects/HitEffect");
        pm->Muzzleflsheffect = shipped("Effects/MuzzleFlash");
        pools->setActive(true);
        this->pools = pm;
    }

    // No position or rotation is set, so the bullet leaves the origin along +z. The damage is left
    // at the component's default, which the tests see as 100 - 84 = 16.
    Projectile* fire() {
        GameObject* g = GameObject::create("Bullet");
        auto* p = g->addComponent<Projectile>();
        p->Speed = 60.0f;
        p->Damagemessage = "DamagePlayer";
        return p;
    }

    // A box 1 unit deep whose near face is at z; a player controller on it
    // tells whether the damage message arrived.
    playercontroller* target(float z, const std::string& tag, bool trigger = false) {
        GameObject* g = GameObject::create("Target");
        g->setTag(tag);
        g->transform().setPosition({0, 0, z + 0.5f});
        g->addComponent<BoxCollider>()->isTrigger = trigger;
        auto* receiver = g->addComponent<playercontroller>();
        receiver->hitpoints = 100;
        return receiver;
    }

    // Empty pool slots are skipped, so only effects that exist and are switched on are counted.
    static int active(const ObjectPool& pool) {
        int n = 0;
        for (const auto& g : pool)
            n += g && g->activeSelf();
        return n;
    }

    // The engine is a member so that it exists before SetUp creates the first object, and each
    // test gets a new one.
    Engine engine;
    Poolmanager* pools = nullptr;
};

TEST_F(ProjectileTest, TagRules) {
    struct Case {
        const char* tag;
        float hitpoints;  // after the hit: damage arrives unless the tag is "HitBox"
        int hitEffects, missEffects;
    };
    const Case cases[] = {
        {"HitBox", 100, 1, 0},
        {"Player", 84, 0, 0},
        {"Untagged", 84, 0, 1},
        {"Headshot", 84, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        playercontroller* struck = target(2.5f, c.tag);
        Projectile* p = fire();
        // The near face is at 2.5. Two frames bring the bullet to z = 2, still short of it, and
        // the third step would end at 3, beyond the face. It must therefore be caught along the
        // way and held at 2.5.
        engine.frame(kFrame);
        engine.frame(kFrame);
        EXPECT_FALSE(p->hasHit());
        EXPECT_NEAR(p->transform().position().z, 2.0f, 1e-3f) << "one frame's travel each frame";
        engine.frame(kFrame);
        ASSERT_TRUE(p->hasHit());
        EXPECT_NEAR(p->transform().position().z, 2.5f, 1e-3f) << "stops at the hit point";
        EXPECT_FLOAT_EQ(struck->hitpoints, c.hitpoints);
        EXPECT_EQ(active(pools->Hiteffectpool), c.hitEffects);
        EXPECT_EQ(active(pools->Muzzleeffectpool), c.missEffects);
        if (c.missEffects) {
            // Just off the surface, facing out of it.
            const Transform& fx =
                pools->Muzzleeffectpool[pools->Muzzleeffectpool.size() - 1]->transform();
            EXPECT_NEAR(fx.position().z, 2.49f, 1e-3f);
            EXPECT_NEAR(glm::dot(fx.forward(), Vec3(0, 0, -1)), 1.0f, 1e-3f);
        }
        // The hit leaves 0.5 s. After 28 more frames (0.47 s) the bullet must still be on, and
        // after 32 (0.53 s) it must be off, but still in existence so that a pool can use it
        // again.
        engine.runFrames(28, kFrame);
        EXPECT_TRUE(p->gameObject().activeSelf());
        engine.runFrames(4, kFrame);
        EXPECT_FALSE(p->gameObject().activeSelf()) << "off 0.5 s after the hit";
        EXPECT_FALSE(p->gameObject().destroyed());
        // Target and bullet are removed so that the next case meets only its own box. The 40
        // frames give the shown effects time to go out, since otherwise the next case would count
        // them too.
        engine.world().destroy(&struck->gameObject());
        engine.world().destroy(&p->gameObject());
        engine.runFrames(40, kFrame);  // effects go out
    }
}

TEST_F(ProjectileTest, PassesOtherTriggersButStopsAtThePlayersOwn) {
    // The first trigger is nearer, so the bullet must fly through it at 1.5 to reach the player's
    // at 3.5. It arrives in the fourth frame, and six leave some room.
    target(1.5f, "Failtrigger", true);
    playercontroller* player = target(3.5f, "Player", true);
    Projectile* p = fire();
    engine.runFrames(6, kFrame);
    ASSERT_TRUE(p->hasHit());
    EXPECT_NEAR(p->transform().position().z, 3.5f, 1e-3f);
    EXPECT_FLOAT_EQ(player->hitpoints, 84);
}

TEST_F(ProjectileTest, ItsTracerGoesOutAtTheHitAndShowsAgainWhenFiredAgain) {
    target(2.5f, "Player");
    Projectile* p = fire();
    GameObject* tracer = GameObject::create("Tracer");
    tracer->transform().setParent(&p->transform(), false);
    engine.frame(kFrame);
    EXPECT_TRUE(tracer->activeSelf()) << "in flight";
    // Only a hit ends this loop, so the target has to lie in the bullet's path.
    while (!p->hasHit())
        engine.frame(kFrame);
    EXPECT_FALSE(tracer->activeSelf()) << "stuck in the player's eye";
    // Switching the bullet off and on is how a pool reuses it, and that must bring back the tracer
    // which the hit hid.
    p->gameObject().setActive(false);
    p->gameObject().setActive(true);
    EXPECT_TRUE(tracer->activeSelf()) << "the pool fires it again";
}

TEST_F(ProjectileTest, PushesAStruckBodyAFrameLater) {
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition({0, 0, 2.0f});
    crate->addComponent<BoxCollider>();
    auto* body = crate->addComponent<Rigidbody>();
    // Without gravity the crate stays in the bullet's line instead of falling, and the bullet is
    // what sets it moving.
    body->useGravity = false;
    Projectile* p = fire();
    while (!p->hasHit())
        engine.frame(kFrame);
    // In the frame of the hit the body has not moved yet. The push comes in the next frame and
    // shows as velocity once a physics step has followed it.
    EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
    engine.frame(kFrame);
    engine.frame(kFrame);  // the physics step after the push
    EXPECT_GT(body->velocity().z, 0.0f);
}

TEST_F(ProjectileTest, MissingEverythingItGoesOutAfterItsLifetime) {
    Projectile* p = fire();
    // The lifetime ends between frames 179 and 181, at 3 seconds, when the bullet has flown 3 x 60
    // = 180 units. The effect's position is checked with room for a frame's travel either way.
    engine.runFrames(179, kFrame);
    EXPECT_TRUE(p->gameObject().activeSelf());
    engine.runFrames(2, kFrame);
    EXPECT_FALSE(p->gameObject().activeSelf());
    // It leaves a hit effect where it ends.
    ASSERT_EQ(active(pools->Hiteffectpool), 1);
    EXPECT_NEAR(pools->Hiteffectpool[0]->transform().position().z, 180.0f, 1.5f);
    // Fired again from the pool, it flies as new.
    p->transform().setPosition({0, 0, 0});
    // Coming back on must clear the old lifetime. If the bullet kept its used-up time, it would go
    // out again within these ten frames.
    p->gameObject().setActive(true);
    engine.runFrames(10, kFrame);
    EXPECT_TRUE(p->gameObject().activeSelf());
}

}  // namespace
}  // namespace vantage::game
