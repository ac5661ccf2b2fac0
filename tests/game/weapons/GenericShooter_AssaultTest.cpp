#include "game/weapons/GenericShooter_Assault.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/level/UIcontrol.h"
#include "tests/game/weapons/ShotCounter.h"

namespace vantage::game {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An assault rifle on the main camera, with its firing point, magazine and
// one model part, in a level with its controller and zoom slider.
class AssaultRifleTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIcontrol::Enableshoot = false;
        UIcontrol::Enablezoom = false;
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        slider = GameObject::create("ZoomSlider", &levelObj->transform())->addComponent<Slider>();
        level->_Zoomslider = slider;
        GameObject* camObj = GameObject::create("MainCamera");
        cam = camObj->addComponent<Camera>();
        cam->fieldOfView = 60;
        GameObject* rifleObj = GameObject::create("Assault", &camObj->transform());
        rifle = rifleObj->addComponent<GenericShooter_Assault>();
        rifle->Cam = cam;
        rifle->normalFOV = 60;
        rifle->aimFOV = 45;
        rifle->speed = 2;
        rifle->aimposition = Vec3(0, -0.1f, 0.4f);
        rifle->DelayForShoot = 0.3f;
        GameObject* firer = GameObject::create("Firepoint", &rifleObj->transform());
        shots = firer->addComponent<ShotCounter>();
        rifle->rayfirer = firer;
        magazine = GameObject::create("Magazine", &rifleObj->transform());
        rifle->clipShell = magazine;
        model = GameObject::create("Body", &rifleObj->transform())->addComponent<MeshRenderer>();
        rifle->GunMesh = {Ref<GameObject>(&model->gameObject())};
        engine.frame(kFrame);
    }
    void TearDown() override {
        UIcontrol::Enableshoot = false;
        UIcontrol::Enablezoom = false;
    }
    void runSeconds(float s) { engine.runFrames(int(s / kFrame + 0.5f), kFrame); }

    Engine engine;
    UIcontrol* level = nullptr;
    Slider* slider = nullptr;
    Camera* cam = nullptr;
    GenericShooter_Assault* rifle = nullptr;
    ShotCounter* shots = nullptr;
    GameObject* magazine = nullptr;
    MeshRenderer* model = nullptr;
};

// The fire button held from a full rifle: twenty shots about 0.1 s apart,
// then the fixed reload; the twenty-first shot 1.75 s after the twentieth.
TEST_F(AssaultRifleTest, HeldFireEmptiesTheMagazineThenReloadsOnItsTimeline) {
    UIcontrol::Enableshoot = true;
    while (shots->times.size() < 20 && Time::time() < 5)
        engine.frame(kFrame);
    ASSERT_EQ(shots->times.size(), 20u);
    for (size_t i = 1; i < 20; ++i)
        EXPECT_NEAR(shots->times[i] - shots->times[i - 1], 0.1, 1.5 * kFrame) << i;
    const double last = shots->times.back();
    EXPECT_EQ(rifle->currentammo, 20);
    EXPECT_EQ(rifle->ammo, 180);
    EXPECT_EQ(rifle->animCount(), 2);
    EXPECT_TRUE(rifle->isreloading);
    EXPECT_FALSE(magazine->activeSelf());
    struct Mark {
        float after;
        int animCount;
        bool reloading, magazineIn;
    } marks[] = {
        {0.70f, 2, true, false},  {0.80f, 3, true, false}, {1.30f, 3, true, false},
        {1.40f, 3, false, false}, {1.55f, 3, false, true}, {1.70f, 3, false, true},
    };
    for (const Mark& m : marks) {
        while (Time::time() < last + m.after)
            engine.frame(kFrame);
        EXPECT_EQ(rifle->animCount(), m.animCount) << m.after;
        EXPECT_EQ(rifle->isreloading, m.reloading) << m.after;
        EXPECT_EQ(magazine->activeSelf(), m.magazineIn) << m.after;
        EXPECT_EQ(shots->times.size(), 20u) << m.after;
    }
    while (shots->times.size() < 21 && Time::time() < last + 3)
        engine.frame(kFrame);
    ASSERT_EQ(shots->times.size(), 21u);
    EXPECT_NEAR(shots->times[20] - last, 1.75, 1.5 * kFrame);
}

// Reloads move at most the reserve: 7 left gives 7 in the rifle and none
// behind, and every later reload is as short.
TEST_F(AssaultRifleTest, ReloadFromASmallReserveTakesWhatIsLeft) {
    struct Case {
        int ammo, toReload, current, reserve;
    } cases[] = {{7, 20, 7, 0}, {200, 20, 20, 180}, {0, 20, 0, 0}};
    for (const Case& c : cases) {
        rifle->ammo = c.ammo;
        rifle->ammoToReload = c.toReload;
        rifle->currentammo = 3;
        rifle->reload();
        EXPECT_EQ(rifle->currentammo, c.current) << c.ammo;
        EXPECT_EQ(rifle->ammo, c.reserve) << c.ammo;
        EXPECT_EQ(rifle->ammoToReload, std::min(c.toReload, c.ammo)) << c.ammo;
        runSeconds(2);
    }
}

// The second input: nothing before a first shot of the primary input and
// `DelayForShoot` after it; then it fires alone; held together with the fire
// button it still gives one shot a frame at most.
TEST_F(AssaultRifleTest, SecondInputWaitsForReadyAndNeverDoublesAShot) {
    rifle->CheckFire(true);
    EXPECT_TRUE(rifle->Is_Fire);
    runSeconds(1);
    EXPECT_TRUE(shots->times.empty());

    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    UIcontrol::Enableshoot = false;
    ASSERT_EQ(shots->times.size(), 1u);
    EXPECT_FALSE(rifle->Is_ReadyShoot);
    runSeconds(0.25f);
    EXPECT_EQ(shots->times.size(), 1u);  // ready again only after 0.3 s
    while (shots->times.size() < 2 && Time::time() < 5)
        engine.frame(kFrame);
    EXPECT_NEAR(shots->times[1] - shots->times[0], rifle->DelayForShoot, 1.5 * kFrame);

    // Both inputs in one frame with the rifle ready: one shot.
    rifle->CheckFire(false);
    EXPECT_FALSE(rifle->Is_Fire);
    runSeconds(0.5f);
    ASSERT_TRUE(rifle->Is_ReadyShoot);
    const size_t before = shots->times.size();
    rifle->CheckFire(true);
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    EXPECT_EQ(shots->times.size(), before + 1);
    UIcontrol::Enableshoot = false;
    rifle->CheckFire(false);

    // During a reload the input is left as it was.
    rifle->reload();
    rifle->CheckFire(true);
    EXPECT_FALSE(rifle->Is_Fire);
}

// The zoom slider switches aiming through the level's zoom flag, but the
// camera goes only to the rifle's own aim or hip field of view.
TEST_F(AssaultRifleTest, ZoomSliderTogglesAimButNotTheFieldOfView) {
    UIcontrol::diffval = 40;
    struct Case {
        float slider;
        bool aiming;
        float fov;
    } cases[] = {{0.8f, true, 45}, {0.0f, false, 60}, {0.3f, true, 45}};
    for (const Case& c : cases) {
        slider->value = c.slider;
        level->CheckZoomSlidervalue();
        EXPECT_EQ(UIcontrol::Enablezoom, c.aiming) << c.slider;
        runSeconds(2);
        EXPECT_NEAR(cam->fieldOfView, c.fov, 0.1f) << c.slider;
        EXPECT_FLOAT_EQ(rifle->nextField, c.fov) << c.slider;
        EXPECT_EQ(model->enabled(), !c.aiming) << c.slider;
        EXPECT_EQ(rifle->transform().localPosition() == rifle->aimposition, c.aiming);
    }
}

}  // namespace
}  // namespace vantage::game
