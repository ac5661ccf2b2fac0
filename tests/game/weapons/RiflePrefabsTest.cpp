/*
 * Instantiates the "Player" prefab for one weapon index at a time and checks the state its parts
 * share. A test sets the static selection and input flags, instantiates the rig, runs 60 frames
 * for it to settle, then raises UIcontrol::Enableshoot and reads ammunition, hit and holes back.
 * Indices 0 to 3 and 7 must come up as genericShooter::myScript, 4 to 6 as
 * GenericShooter_Assault::myScript. The flags are static and outlive an Engine, so they are
 * written before the rig is built.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/GenericShooter_Assault.h"
#include "game/weapons/RayCastFire_Assault.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The player rig as shipped, with each sniper rifle selected in turn: the
// selected rifle comes up with its own figures and its shot lands.
class RiflePrefabsTest : public ::testing::TestWithParam<int> {};

TEST_P(RiflePrefabsTest, SelectedRifleComesUpAndItsShotLands) {
    const int index = GetParam();
    Engine engine;
    // The selection has to be in place before instantiate(), since the rig comes up with the rifle
    // this index names.
    Upgradepage::Gunindexvalue = index;
    UIcontrol::Enableshoot = false;
    genericShooter::isreloading = false;
    // The roof it stands on; the view starts looking down onto it.
    GameObject* roof = GameObject::create("Roof");
    // The box is 1 high and centred at y = -0.5, so its top face is at y = 0, where the player is
    // placed.
    roof->transform().setPosition({0, -0.5f, 0});
    roof->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    GameObject* player = instantiate("Player", Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    engine.runFrames(60, kFrame);
    genericShooter* rifle = genericShooter::myScript.get();
    ASSERT_NE(rifle, nullptr);
    auto* body = playercontroller::Obj.get();
    ASSERT_NE(body, nullptr);
    // The same index picks the rifle in Allguns and its figure in WeaponDamagevalues, so the two
    // lists must keep the same order.
    EXPECT_EQ(&rifle->gameObject(), body->Allguns[size_t(index)].get());
    EXPECT_FLOAT_EQ(UIcontrol::Changefieldview, rifle->fullZoom());
    EXPECT_LT(rifle->fullZoom(), rifle->aimFOV);
    EXPECT_EQ(body->Assignweapondamagevalue, body->WeaponDamagevalues[size_t(index)]);
    ASSERT_NE(rifle->Cam.get(), nullptr);
    ASSERT_NE(rifle->rayfirer.get(), nullptr);
    auto* firer = rifle->rayfirer->getComponent<raycastfire>();
    ASSERT_NE(firer, nullptr);
    EXPECT_EQ(firer->Damagevalue, body->Assignweapondamagevalue);
    // The hole pool is already filled before the first shot.
    EXPECT_EQ(firer->Allbulletshots.size(), 10u);

    const int before = rifle->currentammo;
    // The flag is up for a single frame, so exactly one round may leave.
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    UIcontrol::Enableshoot = false;
    EXPECT_EQ(rifle->currentammo, before - 1);
    ASSERT_TRUE(firer->hit.has_value());
    EXPECT_EQ(&firer->hit->collider->gameObject(), roof);
    // The shot has taken the first pooled hole, so the next free one cannot be entry 0 again.
    EXPECT_NE(firer->Poolimpactobjs(), firer->Allbulletshots[0].get());
    // Two more seconds leave time for the casing to come out; one shot must add one entry.
    engine.runFrames(120, kFrame);
    EXPECT_EQ(rifle->Bulletshells.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Snipers, RiflePrefabsTest, ::testing::Values(0, 1, 2, 3, 7));

// The shipped assault rifles, each selected in turn: held fire from the hip
// shoots about ten rounds a second through the rifle's animator, the damage
// ray goes where the sight points and the holes scatter visibly round it;
// aiming hides the body but keeps the sight, and shows no scope picture.
class AssaultPrefabsTest : public ::testing::TestWithParam<int> {};

TEST_P(AssaultPrefabsTest, SelectedRifleSpraysAroundItsLineOfSight) {
    const int index = GetParam();
    Engine engine;
    Upgradepage::Gunindexvalue = index;
    UIcontrol::Enableshoot = false;
    UIcontrol::Enablezoom = false;
    GameObject* roof = GameObject::create("Roof");
    roof->transform().setPosition({0, -0.5f, 0});
    // The roof reaches only 5 m from the player and the wall's front face is at z = 39.5, so level
    // rays cross open air and land on the wall.
    roof->addComponent<BoxCollider>()->size = Vec3(10, 1, 10);
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 40});
    wall->addComponent<BoxCollider>()->size = Vec3(200, 200, 1);
    GameObject* player = instantiate("Player", Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    engine.runFrames(60, kFrame);
    auto* rifle = GenericShooter_Assault::myScript.get();
    ASSERT_NE(rifle, nullptr);
    // Only one kind of shooter may be live; the sniper pointer has to stay null while an assault
    // rifle is selected.
    EXPECT_EQ(genericShooter::myScript.get(), nullptr);
    auto* body = playercontroller::Obj.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&rifle->gameObject(), body->Allguns[size_t(index)].get());
    EXPECT_EQ(body->Assignweapondamagevalue, body->WeaponDamagevalues[size_t(index)]);
    Animator* anim = rifle->animator();
    ASSERT_NE(anim, nullptr);
    auto* firer = rifle->rayfirer->getComponent<raycastfire>();
    auto* spray = rifle->rayfirer->getComponent<RayCastFire_Assault>();
    ASSERT_NE(firer, nullptr);
    ASSERT_NE(spray, nullptr);
    // Look straight at the wall.
    auto* look = body->mycamera->getComponent<CameraControllesAssaults>();
    // The look script is switched off first, as it could otherwise turn the camera away from the
    // rotation set next.
    look->setEnabled(false);
    body->mycamera->transform().setRotation(Quat(1, 0, 0, 0));
    engine.frame(kFrame);

    const int before = rifle->currentammo;
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    EXPECT_EQ(anim->getInteger("AnimCount"), 1);
    engine.runFrames(59, kFrame);
    UIcontrol::Enableshoot = false;
    // The flag was up for 1 + 59 frames, one second; the range of 8 to 10 leaves room for start-up
    // and for rounding to whole frames.
    const int fired = before - rifle->currentammo;
    EXPECT_GE(fired, 8);
    EXPECT_LE(fired, 10);
    ASSERT_TRUE(firer->hit.has_value());
    const Vec3 eye = body->mycamera->transform().position();
    // The damage ray has no spread: it must strike within 5 cm of the point straight ahead of the
    // eye.
    EXPECT_NEAR(firer->hit->point.x, eye.x, 0.05f);
    EXPECT_NEAR(firer->hit->point.y, eye.y, 0.05f);
    ASSERT_EQ(spray->decals().size(), size_t(fired));
    float widest = 0;
    for (const auto& hole : spray->decals()) {
        EXPECT_EQ(hole->transform().parent(), &wall->transform()) << "a shot met its own brass";
        const Vec3 p = hole->transform().position();
        widest = std::max(widest, glm::length(Vec2(p.x - eye.x, p.y - eye.y)));
        // Each of the two offsets is at most the inaccuracy per metre ahead, so the widest hole is
        // at a corner, sqrt 2 times that. With an inaccuracy of 0.01 the limit at 40 m is 0.57 +
        // 0.1 = 0.67 m.
        EXPECT_LE(glm::length(Vec2(p.x - eye.x, p.y - eye.y)),
                  40 * std::sqrt(2.0f) * spray->inaccuracy + 0.1f);
    }
    EXPECT_GT(widest, 0.2f);  // a spread, not one hole

    UIcontrol::Enablezoom = true;
    engine.runFrames(60, kFrame);
    // A part is hidden when it is inactive or its mesh is disabled; one without a mesh is judged
    // by activity alone. The path must exist, because the result of find() is dereferenced.
    auto shown = [&](const char* path) {
        const GameObject& part = rifle->gameObject().transform().find(path)->gameObject();
        const MeshRenderer* mesh = part.getComponent<MeshRenderer>();
        return part.activeInHierarchy() && (!mesh || mesh->enabled());
    };
    for (const char* part : {"Model/Receiver", "Model/Magazine", "Hands/LeftHand"})
        EXPECT_FALSE(shown(part)) << part;
    EXPECT_TRUE(shown("Model/Sight/Dot"));
    EXPECT_TRUE(shown("Model/Sight/Top"));
    // The level controller and its overlay are optional here, so the scope check runs only when
    // both are present.
    if (UIcontrol* level = UIcontrol::Obj.get())
        if (level->Sniperscope) {
            EXPECT_FALSE(level->Sniperscope->enabled());
        }
    // The flag is static and would otherwise leave the next test aiming.
    UIcontrol::Enablezoom = false;
}

INSTANTIATE_TEST_SUITE_P(Assaults, AssaultPrefabsTest, ::testing::Values(4, 5, 6));

}  // namespace
}  // namespace vantage::game
