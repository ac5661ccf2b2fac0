/*
 * Checks two frame-driven components by stepping an Engine at 60 frames a second and reading their
 * public fields. The sway tests call the lean formula directly, then turn a camera and watch the
 * rifle parented to it. The zoom tests post finger events, run one frame for each, and read the
 * resulting step and knob position.
 */
#include "game/weapons/weaponSway.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/weapons/ZoomScript.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The lean is the speed divided by 20, floored, then held within the limit either way: -0.5 / 20 =
// -0.025 floors to -1, while 0.025 gives 0, and -1000 / 20 = -50 stops at -15. The first argument
// is the degrees turned in the frame, hence the multiplication by kFrame.
TEST(WeaponSwayLean, TurningSpeedOverTwentyRoundedDownAndLimited) {
    struct Case {
        float degreesPerSecond, limit, lean;
    } cases[] = {
        {0, 15, 0},       // at rest
        {-0.5f, 15, -1},  // the slightest turn to the negative side
        {0.5f, 15, 0},     {100, 15, 5},
        {100, 2.5f, 2.5f},                               // aiming: a sixth of 15
        {-1000, 15, -15},  {-359.0f / kFrame, 15, -15},  // a turn across 0 reads near -360
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(weaponSway::lean(c.degreesPerSecond * kFrame, kFrame, c.limit), c.lean)
            << c.degreesPerSecond << " deg/s, limit " << c.limit;
}

TEST(WeaponSway, AimingLimitsTheLeanToASixthAndItSettlesBack) {
    Engine engine;
    GameObject* cam = GameObject::create("Camera");
    GameObject* rifle = GameObject::create("Rifle", &cam->transform());
    auto* sway = rifle->addComponent<weaponSway>();
    sway->myCamera = cam;
    sway->doaim = true;
    engine.frame(kFrame);
    float yaw = 0;
    for (int i = 0; i < 120; ++i) {
        // At 200 degrees a second the unlimited lean would be 10. The 120 steps add up to 400
        // degrees, so the heading also passes a full circle inside the loop and the limit must
        // hold there too.
        yaw += 200 * kFrame;
        cam->transform().setLocalEulerAngles({0, yaw, 0});
        engine.frame(kFrame);
        EXPECT_LE(std::abs(sway->Ytilt), 2.5f);
        EXPECT_LE(glm::degrees(glm::angle(rifle->transform().localRotation())), 2.5f + 1e-3f);
    }
    EXPECT_FLOAT_EQ(sway->Ytilt, 2.5f);
    EXPECT_FLOAT_EQ(sway->clamp, 2.5f);
    engine.runFrames(600, kFrame);
    EXPECT_FLOAT_EQ(sway->Ytilt, 0);
    // Ytilt returns to exactly 0, but the rotation is only required to come close within the 600
    // frames.
    EXPECT_LT(glm::degrees(glm::angle(rifle->transform().localRotation())), 0.1f);
}

class ZoomScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a 1000 pixel screen, a finger at y = 600 stands for a height of 0.6.
        Input::get().setScreenSize(1000, 1000);
        knob = GameObject::create("Knob");
        knob->transform().setPosition({0.9f, 0.5f, 10});
        zoom = GameObject::create("Slider")->addComponent<ZoomScript>();
        zoom->SliderObj = knob;
        zoom->Height_Min = 0.25f;
        zoom->Height_Max = 0.75f;
        zoom->Touch_Enable = true;
        engine.frame(kFrame);
    }
    void finger(InputEvent e) {
        Input::get().post(e);
        engine.frame(kFrame);
    }
    Engine engine;
    GameObject* knob = nullptr;
    ZoomScript* zoom = nullptr;
};

TEST_F(ZoomScriptTest, KnobHeightGivesTheStepWithOneFrameOfLag) {
    EXPECT_FLOAT_EQ(zoom->Height_Total, 0.5f);
    finger(InputEvent::fingerDown(1, {500, 600}));
    // 2 x 10 x 0.75 x (0.5 - 0.25) / 0.5 = 7.5, from the knob's height before the move.
    EXPECT_EQ(zoom->ZoomValue, 7);
    EXPECT_FLOAT_EQ(knob->transform().position().y, 0.6f);
    EXPECT_FLOAT_EQ(knob->transform().position().x, 0.9f);
    finger(InputEvent::fingerMove(1, {500, 700}));
    EXPECT_EQ(zoom->ZoomValue, 10);  // 15 x 0.35 / 0.5 = 10.5
}

TEST_F(ZoomScriptTest, FingerOutsideTheBandChangesNothingAndLiftingEndsTheDrag) {
    finger(InputEvent::fingerDown(1, {500, 900}));
    finger(InputEvent::fingerMove(1, {500, 100}));
    EXPECT_EQ(zoom->ZoomValue, 0);
    EXPECT_FLOAT_EQ(knob->transform().position().y, 0.5f);
    EXPECT_TRUE(zoom->Touch_Enable);
    finger(InputEvent::fingerUp(1, {500, 100}));
    EXPECT_FALSE(zoom->Touch_Enable);
    // The same touch moves the knob in the test above; here Touch_Enable is already false, so it
    // stays put.
    finger(InputEvent::fingerDown(2, {500, 600}));
    EXPECT_FLOAT_EQ(knob->transform().position().y, 0.5f);
}

}  // namespace
}  // namespace vantage::game
