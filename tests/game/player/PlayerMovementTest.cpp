/*
 * Measures how the player really moves under physics, by comparing positions over time and not by
 * reading a speed field. SetUp lays a floor, builds the level, then adds the character controller
 * and waits for the landing. The speed test holds the joystick and flips static flags, while the
 * jump test records take-off and landing times.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/level/LevelFixture.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game::test {
namespace {

// The player on a wide floor, the joystick held fully forward.
class PlayerMovementTest : public LevelFixture {
protected:
    void SetUp() override {
        GameObject* floor = GameObject::create("Floor");
        // Half of the height of 1 lies above the centre, so the top of the floor is at 0.
        floor->transform().setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(400, 1, 400);
        build(3);
        player->transform().setPosition(Vec3(0, 0.5f, 0));
        player->gameObject().addComponent<CharacterController>()->center = Vec3(0, 1, 0);
        seconds(1);
    }
    void holdStick() {
        const Rect r = at("Allcontrols/Joystick")->getComponent<RectTransform>()->screenRect();
        // The middle of the top edge is full tilt forward. The finger is never lifted, so the
        // stick stays held.
        step({InputEvent::fingerDown(7, Vec2(r.x + r.width / 2, r.y + r.height))});
    }
    float groundSpeedOverOneSecond() {
        const Vec3 a = player->transform().position();
        seconds(1);
        const Vec3 b = player->transform().position();
        return glm::length(Vec2(b.x - a.x, b.z - a.z));
    }
};

TEST_F(PlayerMovementTest, RunsAtEightUnlessZoomedCrouchedOrJustFired) {
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f);  // landed on the floor
    holdStick();
    ASSERT_NEAR(joystick->Vertical(), 1, 1e-3f);
    seconds(0.2f);
    EXPECT_NEAR(groundSpeedOverOneSecond(), 8, 0.3f);
    struct Slow {
        const char* why;
        bool* flag;
    };
    for (const Slow s :
         {Slow{"zoom", &UIcontrol::Enablezoom}, Slow{"crouch", &UIcontrol::CheckCrouch},
          Slow{"shot", &raycastfire::IsShooting}}) {
        *s.flag = true;
        // Lets the speed change finish, so that the measured second holds one speed only.
        seconds(0.1f);
        EXPECT_NEAR(groundSpeedOverOneSecond(), 4, 0.3f) << s.why;
        *s.flag = false;
        seconds(0.1f);
        EXPECT_NEAR(groundSpeedOverOneSecond(), 8, 0.3f) << s.why;
    }
}

TEST_F(PlayerMovementTest, AJumpRightAfterLandingIsRefusedForJumpinterval) {
    UIcontrol::CheckJump = true;  // the jump button held down
    std::vector<double> takeoffs, landings;
    bool airborne = false;
    const float rest = player->transform().position().y;  // standing, a skin above the floor
    for (int i = 0; i < 6 * 60; ++i) {
        step();
        const bool up = player->transform().position().y > rest + 0.03f;
        if (up && !airborne) takeoffs.push_back(Time::time());
        if (!up && airborne) landings.push_back(Time::time());
        airborne = up;
    }
    // The flag is static and would outlive this test.
    UIcontrol::CheckJump = false;
    ASSERT_GE(takeoffs.size(), 3u);
    // The player starts on the ground, so take-off i follows landing i - 1. The 0.05 allows for
    // times being taken once per frame.
    for (size_t i = 1; i < takeoffs.size(); ++i)
        EXPECT_GE(takeoffs[i] - landings[i - 1], player->jumpinterval - 0.05) << i;
    EXPECT_LE(takeoffs[2] - landings[1], player->jumpinterval + 0.1);
}

}  // namespace
}  // namespace vantage::game::test
