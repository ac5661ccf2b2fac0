#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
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
    Upgradepage::Gunindexvalue = index;
    UIcontrol::Enableshoot = false;
    genericShooter::isreloading = false;
    // The roof it stands on; the view starts looking down onto it.
    GameObject* roof = GameObject::create("Roof");
    roof->transform().setPosition({0, -0.5f, 0});
    roof->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    GameObject* player = instantiate("Player", Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    engine.runFrames(60, kFrame);
    genericShooter* rifle = genericShooter::myScript.get();
    ASSERT_NE(rifle, nullptr);
    auto* body = playercontroller::Obj.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&rifle->gameObject(), body->Allguns[size_t(index)].get());
    EXPECT_FLOAT_EQ(UIcontrol::Changefieldview, rifle->aimFOV);
    EXPECT_EQ(body->Assignweapondamagevalue, body->WeaponDamagevalues[size_t(index)]);
    ASSERT_NE(rifle->Cam.get(), nullptr);
    ASSERT_NE(rifle->rayfirer.get(), nullptr);
    auto* firer = rifle->rayfirer->getComponent<raycastfire>();
    ASSERT_NE(firer, nullptr);
    EXPECT_EQ(firer->Damagevalue, body->Assignweapondamagevalue);
    EXPECT_EQ(firer->Allbulletshots.size(), 10u);

    const int before = rifle->currentammo;
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    UIcontrol::Enableshoot = false;
    EXPECT_EQ(rifle->currentammo, before - 1);
    ASSERT_TRUE(firer->hit.has_value());
    EXPECT_EQ(&firer->hit->collider->gameObject(), roof);
    EXPECT_NE(firer->Poolimpactobjs(), firer->Allbulletshots[0].get());
    engine.runFrames(120, kFrame);
    EXPECT_EQ(rifle->Bulletshells.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Snipers, RiflePrefabsTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace vantage::game
