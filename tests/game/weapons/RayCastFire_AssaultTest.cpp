#include "game/weapons/RayCastFire_Assault.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<Prefab> holePrefab() {
    auto decal = std::make_shared<Prefab>();
    decal->name = "Hole";
    decal->root = Json::parse(R"({"name": "Hole"})");
    return decal;
}

float degreesBetween(Vec3 a, Vec3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// The spread is offsets along the firer's up and right axes around its
// forward axis: none with no inaccuracy, and never wider than the limit.
TEST(RayCastFire_AssaultSpread, RaysStayWithinTheInaccuracyAroundTheForwardAxis) {
    Engine engine;
    GameObject* g = GameObject::create("Firepoint");
    g->transform().setRotation(quatFromEuler(Vec3(10, 40, 0)));
    const Transform& t = g->transform();
    struct Case {
        float inaccuracy, r1, r2, degrees;
    } cases[] = {
        {0, 0, 0, 0},
        {0.1f, 0.1f, 0, 5.7106f},      // atan(0.1)
        {0.1f, -0.1f, 0.1f, 8.0495f},  // both at the limit: atan(0.1 * sqrt 2)
        {0.25f, 0.25f, -0.25f, 19.4712f},
    };
    for (const Case& c : cases) {
        const Vec3 d = RayCastFire_Assault::spread(t, c.r1, c.r2);
        EXPECT_NEAR(degreesBetween(d, t.forward()), c.degrees, 1e-3f) << c.r1 << ", " << c.r2;
        EXPECT_LE(degreesBetween(d, t.forward()),
                  RayCastFire_Assault::spreadLimitDegrees(c.inaccuracy) + 1e-3f);
    }
    EXPECT_GT(glm::dot(RayCastFire_Assault::spread(t, 0.1f, 0), t.up()), 0);
    EXPECT_GT(glm::dot(RayCastFire_Assault::spread(t, 0, 0.1f), t.right()), 0);
}

// Beside the ray firer on a rifle carried by a camera: the spread is around
// the line of sight, and the holes stick to the plain surface they strike.
TEST(RayCastFire_AssaultSpread, HolesAroundTheLineOfSightStickToWhatTheyHit) {
    Engine engine;
    Random::seed(7);
    GameObject* eye = GameObject::create("Eye");
    eye->addComponent<Camera>();
    GameObject* rifle = GameObject::create("Rifle", &eye->transform());
    rifle->transform().setLocalPosition({0.24f, -0.26f, 0.6f});
    rifle->transform().setLocalEulerAngles({0, 12, 0});  // leaning well off the line
    GameObject* point = GameObject::create("Firepoint", &rifle->transform());
    point->transform().setLocalPosition({0, 0, 0.7f});
    point->addComponent<raycastfire>();
    auto* spray = point->addComponent<RayCastFire_Assault>();
    spray->projectilecount = 20;
    spray->impactnormal = holePrefab();
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 50});
    wall->addComponent<BoxCollider>()->size = Vec3(200, 200, 1);
    engine.frame(kFrame);
    point->sendMessage("fire");
    const auto holes = wall->transform().children();
    ASSERT_EQ(holes.size(), 20u);
    const float limit = RayCastFire_Assault::spreadLimitDegrees(spray->inaccuracy);
    for (const Transform* hole : holes) {
        EXPECT_EQ(hole->gameObject().name(), "BulletShot");
        EXPECT_LE(degreesBetween(hole->position() - eye->transform().position(), Vec3(0, 0, 1)),
                  limit + 0.5f);
    }
    const Vec3 before = holes[0]->position();
    wall->transform().setPosition({5, 0, 50});
    EXPECT_NEAR(holes[0]->position().x, before.x + 5, 1e-4f);
}

// A long fight does not pile up holes: past `Maxdecals` the oldest one moves
// to the newest hit, onto whatever surface that is, and a hole that went with
// its surface is made again in its slot.
TEST(RayCastFire_AssaultSpread, HolesAreARingThatReusesTheOldest) {
    Engine engine;
    GameObject* point = GameObject::create("Firepoint");
    auto* spray = point->addComponent<RayCastFire_Assault>();
    spray->inaccuracy = 0;
    spray->Maxdecals = 3;
    spray->impactnormal = holePrefab();
    auto wallAt = [](const char* name, float z) {
        GameObject* wall = GameObject::create(name);
        wall->transform().setPosition({0, 0, z});
        wall->addComponent<BoxCollider>()->size = Vec3(20, 20, 1);
        return wall;
    };
    GameObject* near = wallAt("Near", 10);
    engine.frame(kFrame);
    for (int i = 0; i < 3; ++i)
        spray->fire();
    ASSERT_EQ(spray->decals().size(), 3u);
    const std::vector<Ref<GameObject>> first = spray->decals();
    for (const auto& hole : first)
        EXPECT_EQ(hole->transform().parent(), &near->transform());

    // The near wall goes; a far one takes the next shots.
    near->transform().setPosition({0, 0, -100});
    GameObject* far = wallAt("Far", 30);
    engine.frame(kFrame);
    struct Shot {
        size_t slot;
    } shots[] = {{0}, {1}, {2}, {0}};
    for (const Shot& s : shots) {
        spray->fire();
        EXPECT_EQ(spray->decals().size(), 3u);
        EXPECT_EQ(spray->decals()[s.slot].get(), first[s.slot].get()) << s.slot;
        EXPECT_EQ(first[s.slot]->transform().parent(), &far->transform()) << s.slot;
        EXPECT_NEAR(first[s.slot]->transform().position().z, 29.5f, 1e-3f);
    }
    EXPECT_EQ(far->transform().children().size(), 3u);
    EXPECT_TRUE(near->transform().children().empty());

    // The far wall is destroyed with its holes: the ring makes new ones.
    engine.world().destroy(far);
    near->transform().setPosition({0, 0, 10});
    engine.frame(kFrame);
    spray->fire();
    ASSERT_TRUE(spray->decals()[1]);
    EXPECT_EQ(spray->decals()[1]->transform().parent(), &near->transform());
}

// Brass in flight in front of the muzzle (and the replay bullet) sit on
// layer 18, which the spread firer, like the ray firer, never sees.
TEST(RayCastFire_AssaultSpread, RaysPassWhatShotsNeverSee) {
    Engine engine;
    GameObject* point = GameObject::create("Firepoint");
    auto* spray = point->addComponent<RayCastFire_Assault>();
    spray->inaccuracy = 0;
    spray->impactnormal = holePrefab();
    GameObject* casing = GameObject::create("Casing");
    casing->setLayer(18);
    casing->transform().setPosition({0, 0, 2});
    casing->addComponent<BoxCollider>()->size = Vec3(1, 1, 0.1f);
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 20});
    wall->addComponent<BoxCollider>()->size = Vec3(20, 20, 1);
    engine.frame(kFrame);
    spray->fire();
    ASSERT_EQ(spray->decals().size(), 1u);
    EXPECT_EQ(spray->decals()[0]->transform().parent(), &wall->transform());
    EXPECT_TRUE(casing->transform().children().empty());
}

}  // namespace
}  // namespace vantage::game
