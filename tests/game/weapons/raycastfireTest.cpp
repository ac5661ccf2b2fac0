/*
 * Fires rays from the origin at a target 10 m ahead and checks what a hit leaves behind: effects,
 * damage, headshot count, recorded target and hit marker. The fixture builds a wall or a body
 * part, shoot() runs a frame and then calls fire(), and the outcome is read from active objects,
 * the character and the statics of UIcontrol, Finalbullet and raycastfire. SetUp resets those
 * statics, since they outlive a test. The last test builds its own worlds and checks that a firing
 * point carried by a camera lies on the line of sight.
 */
#include "game/weapons/raycastfire.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/level/Finalbullet.h"
#include "game/level/Hitmarker.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/Hitbox.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The prefab has nothing but a name, by which count() finds its instances. The name is pasted into
// the JSON unescaped, so it must not hold quotes or backslashes.
std::shared_ptr<Prefab> effect(const char* name) {
    auto p = std::make_shared<Prefab>();
    p->name = name;
    p->root = Json::parse(std::string(R"({"name": ")") + name + R"("})");
    return p;
}

// A firer at the origin looking down +Z, a level controller with its headshot
// banner, and whatever the case puts 10 m ahead.
class RaycastfireTest : public ::testing::Test {
public:
    void SetUp() override {
        UIcontrol::Levelselected = 1;
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        // Characters are expected to start with 1000 health, the figure given here for the one
        // level listed.
        level->LevelHealthvalues = {1000};
        banner = GameObject::create("Headshot", &levelObj->transform());
        banner->setActive(false);
        level->Headshotobj = banner;
        marker = GameObject::create("Hitmarker")->addComponent<Hitmarker>();

        GameObject* firerObj = GameObject::create("Firepoint");
        firer = firerObj->addComponent<raycastfire>();
        firer->impactnormal = effect("Decal");
        firer->impactnormalparticle = effect("Spark");
        firer->BloodPart2 = effect("Blood");
        // This frame starts the components. The statics are set after it, so start-up cannot
        // overwrite them.
        engine.frame(kFrame);
        // No target in these tests stands at (-1, -1, -1), so this value means that none was
        // recorded.
        Finalbullet::Finalcharacterpos = Vec3(-1.0f);
        raycastfire::IsShooting = false;
        UIcontrol::Noofheadshots = 0;
    }

    // A wall 10 m ahead with the given tag and layer.
    GameObject* wall(const char* tag, int layer = 0) {
        GameObject* g = GameObject::create("Wall");
        g->transform().setPosition({0, 0, 10});
        g->setTag(tag);
        g->setLayer(layer);
        // The box is 1 deep and centred at z = 10, so the ray meets it at z = 9.5.
        g->addComponent<BoxCollider>()->size = Vec3(4, 4, 1);
        return g;
    }

    // A character at (0, 0, 10) with one body part; the part has its own body.
    GameObject* bodyPart(const char* tag, int layer, int multiplier, bool withHitbox = true) {
        // The root is 1 m below the ray and the part 1 m above the root, so the part is hit at y =
        // 0. The two positions differ, which lets a test tell whether the root or the part was
        // recorded.
        GameObject* root = GameObject::create("Enemy");
        root->transform().setPosition({0, -1, 10});
        character = root->addComponent<AIproperties>();
        character->_Playeranim = root->addComponent<Animator>();
        GameObject* part = GameObject::create("Part", &root->transform());
        part->transform().setLocalPosition({0, 1, 0});
        part->setTag(tag);
        part->setLayer(layer);
        part->addComponent<BoxCollider>()->size = Vec3(1, 1, 1);
        auto* body = part->addComponent<Rigidbody>();
        // Gravity does not move a kinematic body, so the part stays in the ray's path.
        body->setKinematic(true);
        character->Allrigidbodyobjs.emplace_back(body);
        // Without this component the part has only its tag, which is a case of its own in the
        // table.
        if (withHitbox) {
            auto* box = part->addComponent<Hitbox>();
            box->_Aiproperties = character;
            box->Multiplier = multiplier;
        }
        return part;
    }

    // Pooled effects exist from the start but are inactive, so only those a shot has switched on
    // are counted. Children are not searched; effects are expected at the root.
    int count(const char* name) {
        int n = 0;
        for (GameObject* g : engine.world().roots())
            if (g->name() == name && g->activeSelf()) ++n;
        return n;
    }

    // The frame comes first so that colliders just created or moved are in place when the ray is
    // cast.
    void shoot() {
        engine.frame(kFrame);
        firer->fire();
    }

    Engine engine;
    UIcontrol* level = nullptr;
    GameObject* banner = nullptr;
    raycastfire* firer = nullptr;
    AIproperties* character = nullptr;
    Hitmarker* marker = nullptr;
};

// One row of the table: what to build and what the ray should cause. The decals figure also stands
// for the sparks, and damage is compared only when the row builds a character.
struct ZoneCase {
    const char* name;
    std::function<void(RaycastfireTest&)> build;
    int blood, decals, damage, headshots;
    bool targetRecorded;
    Hitkind marker;
};

// Makes the test framework print the row's name instead of its raw bytes. It is found through the
// argument's type, so it must stay in the same namespace as ZoneCase.
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneTable : public RaycastfireTest, public ::testing::WithParamInterface<ZoneCase> {};

// One row per rule of the hit zones, in order, and what a single ray does there.
TEST_P(ZoneTable, ResolvesTheRay) {
    const ZoneCase& c = GetParam();
    // With 40 a multiplier of 2 gives 80 and one of 3 gives 120, the damage figures in the table.
    firer->Damagevalue = 40;
    c.build(*this);
    shoot();
    EXPECT_TRUE(raycastfire::IsShooting);
    EXPECT_EQ(count("Blood"), c.blood);
    EXPECT_EQ(count("Decal"), c.decals);
    EXPECT_EQ(count("Spark"), c.decals);
    // Rows with a wall or nothing ahead leave this null.
    if (character) {
        EXPECT_EQ(1000 - character->Healthvalue, c.damage);
    }
    EXPECT_EQ(UIcontrol::Noofheadshots, c.headshots);
    EXPECT_EQ(banner->activeSelf(), c.headshots > 0);
    // The recorded position is that of the character's root, not of the part that was hit.
    EXPECT_EQ(Finalbullet::Finalcharacterpos, c.targetRecorded ? Vec3(0, -1, 10) : Vec3(-1.0f));
    EXPECT_EQ(marker->lastKind(), c.marker);
    EXPECT_EQ(marker->showing(), c.marker != Hitkind::None);
}

// The order of the rules shows in rows that match two of them. The layer 10 part is also tagged
// Hitbox with a multiplier of 3, yet it only bleeds, so the layer must be tested before the tag. A
// Hitbox tag without the component still bleeds and records the target but does no damage. The
// names become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneTable,
    ::testing::Values(ZoneCase{"NothingAhead", [](auto&) {}, 0, 0, 0, 0, false, Hitkind::None},
                      ZoneCase{"OnlyLayer18", [](auto& t) { t.wall("Untagged", 18); }, 0, 0, 0, 0,
                               false, Hitkind::None},
                      ZoneCase{"ColliderTaggedHead", [](auto& t) { t.bodyPart("Head", 0, 3); }, 1,
                               0, 0, 0, false, Hitkind::None},
                      ZoneCase{"Layer10BodyPart", [](auto& t) { t.bodyPart("Hitbox", 10, 3); }, 1,
                               0, 0, 0, false, Hitkind::None},
                      ZoneCase{"HitboxTimesTwo", [](auto& t) { t.bodyPart("Hitbox", 0, 2); }, 1, 0,
                               80, 0, true, Hitkind::Body},
                      ZoneCase{"HeadshotTimesThree", [](auto& t) { t.bodyPart("Headshot", 0, 3); },
                               1, 0, 120, 1, true, Hitkind::Headshot},
                      ZoneCase{"HitboxTagWithoutHitbox",
                               [](auto& t) { t.bodyPart("Hitbox", 0, 2, false); }, 1, 0, 0, 0, true,
                               Hitkind::None},
                      ZoneCase{"PlainSurface", [](auto& t) { t.wall("Untagged"); }, 0, 1, 0, 0,
                               false, Hitkind::None},
                      ZoneCase{"AnyOtherTag", [](auto& t) { t.wall("Player"); }, 0, 0, 0, 0, false,
                               Hitkind::None}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(RaycastfireTest, EveryRayOfAShotDamagesAndCountsHeadshots) {
    bodyPart("Headshot", 0, 3);
    firer->Damagevalue = 40;
    firer->projectilecount = 2;
    shoot();
    // Two rays at 40 times 3 take 240, and each adds a headshot.
    EXPECT_EQ(character->Healthvalue, 1000 - 240);
    EXPECT_EQ(UIcontrol::Noofheadshots, 2);
}

// A kill reads differently from a wound, a headshot differently from both, and
// a body already down gets no marker; the marker goes after its moment.
TEST_F(RaycastfireTest, HitMarkerTellsWoundKillAndHeadshotApart) {
    // With a damage of 60 and a multiplier of 1, 1000 health leaves 940, a wound, while 50 is used
    // up, a kill. A fatal headshot shows as a headshot, not as a kill.
    struct Case {
        const char* tag;
        int health;
        bool dead;
        Hitkind expected;
    } cases[] = {
        {"Hitbox", 1000, false, Hitkind::Body},
        {"Hitbox", 50, false, Hitkind::Kill},
        {"Headshot", 50, false, Hitkind::Headshot},
        {"Hitbox", 50, true, Hitkind::None},
    };
    firer->Damagevalue = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " health " + std::to_string(c.health));
        GameObject* part = bodyPart(c.tag, 0, 1);
        // The new character starts in this frame; health set any earlier could be overwritten by
        // its start-up.
        engine.frame(kFrame);
        character->Healthvalue = c.health;
        character->Isdead = c.dead;
        // The last kind may still be that of the previous case, so the change in this count shows
        // whether a marker appeared.
        const int before = marker->shownCount();
        shoot();
        EXPECT_EQ(marker->shownCount() - before, c.expected == Hitkind::None ? 0 : 1);
        if (c.expected != Hitkind::None) {
            EXPECT_EQ(marker->lastKind(), c.expected);
        }
        engine.runFrames(90, kFrame);
        EXPECT_FALSE(marker->showing());
        // The whole character goes, from the root down, or the next ray could strike the old body.
        // The frame after it lets the removal take effect.
        engine.world().destroy(&part->transform().root()->gameObject());
        engine.frame(kFrame);
    }
}

TEST_F(RaycastfireTest, HeadshotOnADeadCharacterStillCounts) {
    bodyPart("Headshot", 0, 3);
    character->Isdead = true;
    shoot();
    // The dead character loses no health, but the counter and the banner still react.
    EXPECT_EQ(character->Healthvalue, 1000);
    EXPECT_EQ(UIcontrol::Noofheadshots, 1);
    EXPECT_TRUE(banner->activeSelf());
}

TEST_F(RaycastfireTest, ExhaustedDecalPoolStillShowsParticles) {
    wall("Untagged");
    ASSERT_EQ(firer->Allbulletshots.size(), 10u);
    ASSERT_EQ(firer->Allbulletimpactparticle.size(), 10u);
    for (int i = 0; i < 10; ++i)
        shoot();
    EXPECT_EQ(count("Decal"), 10);
    // Ten shots have used up the pool, and a null result is how that is reported.
    EXPECT_EQ(firer->Poolimpactobjs(), nullptr);
    // One particle done with its effect frees a slot in its own pool only.
    firer->Allbulletimpactparticle[3]->setActive(false);
    // The eleventh shot finds no free hole but one free spark, so it shows the spark alone; both
    // counts stay at ten.
    shoot();
    EXPECT_EQ(count("Decal"), 10);
    EXPECT_EQ(count("Spark"), 10);
    EXPECT_TRUE(firer->Allbulletimpactparticle[3]->activeSelf());
    // Decals sit on the hit point with their up axis along the normal (toward the firer).
    GameObject* decal = firer->Allbulletshots[0].get();
    EXPECT_NEAR(decal->transform().position().z, 9.5f, 1e-3f);
    // The wall's near face points back along -Z, so an up axis along the normal has z = -1.
    EXPECT_NEAR(decal->transform().up().z, -1.0f, 1e-3f);
}

TEST_F(RaycastfireTest, FireNotificationByNameAndShootingWindow) {
    wall("Untagged");
    engine.frame(kFrame);
    // Sent by name, the way a rifle notifies its firing point, instead of calling the method
    // directly.
    firer->gameObject().sendMessage("fire");
    EXPECT_EQ(count("Decal"), 1);
    EXPECT_TRUE(raycastfire::IsShooting);
    // The flag is looked at about 1.4 s and 1.6 s after the shot, so the window has to close
    // between the two.
    engine.runFrames(int(1.4f / kFrame), kFrame);
    EXPECT_TRUE(raycastfire::IsShooting);
    engine.runFrames(int(0.2f / kFrame), kFrame);
    EXPECT_FALSE(raycastfire::IsShooting);
}

// A firing point on a rifle carried by a camera: however the rifle leans and
// where it is held, the shot leaves along the camera's forward axis from the
// muzzle's depth; the rifle keeps its own pose.
TEST(RaycastfireSight, FiringPointLiesOnTheCarryingCamerasLineOfSight) {
    struct Case {
        const char* what;
        Vec3 rifleAt, rifleLean;
    } cases[] = {
        {"held at the hip", {0.24f, -0.26f, 0.62f}, {0, 0, 0}},
        {"aimed, leaning a degree", {0, -0.14f, 0.5f}, {1, -1, 0}},
        {"swung and rolled", {0.3f, -0.3f, 0.4f}, {-6, 15, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject* eye = GameObject::create("Eye");
        eye->addComponent<Camera>();
        // The camera is away from the origin and turned, so a result that follows the world axes
        // instead of the camera's would fail.
        eye->transform().setPositionAndRotation({3, 20, -4}, quatFromEuler(Vec3(12, -35, 0)));
        GameObject* rifle = GameObject::create("Rifle", &eye->transform());
        rifle->transform().setLocalPosition(c.rifleAt);
        rifle->transform().setLocalEulerAngles(c.rifleLean);
        GameObject* point = GameObject::create("Firepoint", &rifle->transform());
        point->transform().setLocalPosition({0, 0.015f, 0.8f});
        point->addComponent<raycastfire>();
        engine.frame(kFrame);
        // Worked out from the rifle's pose, because the firing point itself has been moved off
        // this spot. In the first case the muzzle is 0.62 + 0.8 = 1.42 m ahead of the camera, 0.24
        // m to the side and 0.245 m below.
        const Vec3 muzzle = rifle->transform().transformPoint({0, 0.015f, 0.8f});
        const Transform& sight = eye->transform();
        const Vec3 along = point->transform().position() - sight.position();
        EXPECT_LT(glm::length(point->transform().forward() - sight.forward()), 1e-5f);
        // Taking away the part that runs along the sight leaves the distance from the line, which
        // must be almost zero.
        EXPECT_LT(glm::length(along - sight.forward() * glm::dot(along, sight.forward())), 1e-4f);
        EXPECT_NEAR(glm::dot(along, sight.forward()),
                    glm::dot(muzzle - sight.position(), sight.forward()), 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product is compared by
        // its absolute value; near 1 means the rifle has kept its lean.
        const Quat lean = quatFromEuler(c.rifleLean);
        EXPECT_GT(std::abs(glm::dot(rifle->transform().localRotation(), lean)), 1 - 1e-6f);
    }
}

}  // namespace
}  // namespace vantage::game
