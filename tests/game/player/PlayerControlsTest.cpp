/*
 * Plays a level through its fixture with posted finger and key events, then checks what the
 * damage, final kill, joystick and look code leave in public fields. A test has build(3) run
 * before it uses the player, ui, look or joystick pointers; LookTest does so in SetUp and also
 * fixes the pitch limits and the target field of view. Events wait in the input queue until a
 * frame runs, so no effect can be read before that. Look input is read in fixed steps, which do
 * not come with every frame, so drags run extra frames.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/LevelFixture.h"

namespace vantage::game::test {
namespace {

using PlayerTest = LevelFixture;

TEST_F(PlayerTest, CreationSelectsTheRifleAndItsScopeAndDamage) {
    build(3);
    EXPECT_EQ(playercontroller::Obj.get(), player);
    EXPECT_FALSE(playercontroller::Finalbulletnow);
    EXPECT_TRUE(player->Allguns[0]->activeSelf());
    EXPECT_FLOAT_EQ(UIcontrol::Changefieldview, 10);
    EXPECT_FLOAT_EQ(UIcontrol::diffval, 50);
    EXPECT_EQ(player->Assignweapondamagevalue, 40);
}

TEST_F(PlayerTest, DamageDrivesTheBarAndTheOverlayPicture) {
    build(3);
    struct Hit {
        float damage, left;
        int picture;
    };
    const std::shared_ptr<Sprite> pictures[] = {ui->Bloodlevel1, ui->Bloodlevel2, ui->Bloodlevel3};
    // The hits add up: 100 falls to 70, 40 and 10, and the bar follows with 0.7, 0.4 and 0.1. The
    // order of the rows matters, since each one starts from what the last one left.
    for (const Hit h : {Hit{30, 70, 0}, Hit{30, 40, 1}, Hit{30, 10, 2}}) {
        player->DamagePlayer(h.damage);
        EXPECT_FLOAT_EQ(player->hitpoints, h.left);
        EXPECT_FLOAT_EQ(ui->Healthvalue->fillAmount, h.left / 100);
        EXPECT_EQ(ui->Hiteffect->sprite, pictures[h.picture]) << h.left;
        EXPECT_TRUE(ui->Hiteffect->gameObject().activeSelf());
        EXPECT_FALSE(player->IsDead);
    }
    // With 10 left, a hit of 30 goes below zero, which kills the player and opens the resume page.
    player->DamagePlayer(30);
    EXPECT_TRUE(player->IsDead);
    EXPECT_FLOAT_EQ(ui->Healthvalue->fillAmount, 0);  // the bar clamps
    EXPECT_TRUE(ui->Isresumepageopened);
    ui->Resumegame();
    player->DamagePlayer(30);
    // A hit of 30 that leaves 20 means play resumed with 50 hit points, not with the full 100.
    EXPECT_FLOAT_EQ(player->hitpoints, 20);
    EXPECT_EQ(ui->Hiteffect->sprite, ui->Bloodlevel3);
}

TEST_F(PlayerTest, FinalKillFreezesTheViewAndTheControlsOnce) {
    build(3);
    GameObject* replay = GameObject::create("Finalset");
    // Starts inactive, so that finding it active later proves the final kill switched it on.
    replay->setActive(false);
    player->Finalset = replay;
    player->Enablefinalbulletnow();
    EXPECT_TRUE(playercontroller::Finalbulletnow);
    EXPECT_TRUE(replay->activeSelf());
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(look->Ignorenow);
    // The controls are hidden by scaling them to zero, whereas the map is hidden by deactivating
    // its object.
    EXPECT_FLOAT_EQ(ui->Allcontrols->transform().localScale().x, 0);
    EXPECT_FALSE(ui->Mapset->activeSelf());
    // No damage and no clock during the replay.
    const float left = ui->LevelTimervalue;
    // Five times the full 100 hit points, so even a small part of this hit getting through would
    // show.
    player->DamagePlayer(500);
    seconds(1);
    EXPECT_FLOAT_EQ(player->hitpoints, 100);
    EXPECT_FLOAT_EQ(ui->LevelTimervalue, left);
}

TEST_F(PlayerTest, MapCameraLooksStraightDownAboveThePlayer) {
    GameObject* map = nullptr;
    build(3);
    map = GameObject::create("MapCamera", &player->transform());
    player->MapCamera = map;
    player->transform().setPosition(Vec3(12, 25, -40));
    // Turns the view by 30 degrees, so a map camera that took over the look direction would fail
    // the checks below.
    look->transform().setLocalEulerAngles(Vec3(0, 30, 0));
    step();
    const Vec3 p = map->transform().position();
    EXPECT_FLOAT_EQ(p.x, 12);
    // The player stands at height 25, so the camera ends up 45 above. Being a child of the player,
    // it must be placed in world space to land on these values.
    EXPECT_FLOAT_EQ(p.y, 70);
    EXPECT_FLOAT_EQ(p.z, -40);
    const Vec3 down = map->transform().forward();
    // Forward has length one, so y near -1 leaves almost nothing for x and z.
    EXPECT_NEAR(down.y, -1, 1e-4f);
}

// Joystick: 300 x 300 background at the bottom left, its pivot at the bottom-right corner.
TEST_F(PlayerTest, JoystickVectorFollowsTheFingerAndReleaseReturnsToTheAxes) {
    build(3);
    auto* background = at("Allcontrols/Joystick")->getComponent<RectTransform>();
    const Rect r = background->screenRect();
    const Vec2 bottomLeft(r.x, r.y);
    struct Case {
        Vec2 at;  // fraction of the background
        Vec3 vector;
    };
    // The corner (1, 1) is a tilt of 1 on both axes, with length 1.414. It is scaled back to
    // length 1, which gives 0.707 on each axis.
    const float d = std::sqrt(0.5f);
    // A fraction f of the background becomes (f - 0.5) * 2 on that axis: 0.75 gives 0.5 and 0.9
    // gives 0.8. Screen up becomes z, and y stays 0.
    for (const Case c : {Case{{0.5f, 0.5f}, {0, 0, 0}}, Case{{0, 0.5f}, {-1, 0, 0}},
                         Case{{0.75f, 0.5f}, {0.5f, 0, 0}}, Case{{1, 1}, {d, 0, d}},
                         Case{{0.5f, 0.9f}, {0, 0, 0.8f}}}) {
        const Vec2 p = bottomLeft + c.at * Vec2(r.width, r.height);
        step({InputEvent::fingerDown(1, p)});
        EXPECT_NEAR(joystick->inputvector.x, c.vector.x, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(joystick->inputvector.z, c.vector.z, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_EQ(joystick->inputvector.y, 0);
        const Vec2 knob = joystick->Joystickimage->rectTransform()->anchoredPosition;
        // 150 is half of the 300 pixel background, so a tilt of 0.5 moves the knob 75 pixels from
        // its rest position.
        EXPECT_NEAR(knob.x, c.vector.x * 150, 0.5f);
        EXPECT_NEAR(knob.y, c.vector.z * 150, 0.5f);
        step({InputEvent::fingerUp(1, p)});
        EXPECT_EQ(joystick->inputvector, Vec3(0.0f));
    }

    // Dragging off the stick keeps it at full tilt in that direction.
    step({InputEvent::fingerDown(1, bottomLeft + Vec2(150, 150))});
    // 900 above the bottom edge is 750 above the centre, five times the radius of 150.
    step({InputEvent::fingerMove(1, bottomLeft + Vec2(150, 900))});
    EXPECT_NEAR(joystick->Vertical(), 1, 1e-3f);
    step({InputEvent::fingerUp(1, bottomLeft + Vec2(150, 900))});

    // Released, the axes are the engine's again (the keyboard here).
    EXPECT_EQ(joystick->Horizontal(), 0);
    step({InputEvent::keyDown(Key::D)});
    // The key's axis needs time to build up, so the check waits 30 frames and asks for more than
    // half, not for the full 1.
    frames(30);
    EXPECT_GT(joystick->Horizontal(), 0.5f);
    EXPECT_EQ(joystick->Vertical(), 0);
    step({InputEvent::keyUp(Key::D)});
}

class LookTest : public LevelFixture {
protected:
    void SetUp() override {
        build(3);
        look->_minYAngle = -60;
        look->_maxYAngle = 30;
        // The pitch limits expected further down are worked out from this 40, so changing it
        // changes them too.
        CameraControllesAssaults::_targetFieldOfView = 40;
        frames(2);  // a fixed step has settled after the start
    }
    // Moves each finger by `by`, one frame, and lets the next fixed step read it.
    void drag(std::vector<Vec2> from, Vec2 by) {
        for (size_t i = 0; i < from.size(); ++i)
            Input::get().post(InputEvent::fingerDown(int64_t(i + 1), from[i]));
        // A single frame may run no fixed step. At 60 Hz two frames last 33 ms, longer than a step
        // of 20 ms, so each phase of the drag is seen before the next one begins.
        frames(2);
        for (size_t i = 0; i < from.size(); ++i)
            Input::get().post(InputEvent::fingerMove(int64_t(i + 1), from[i] + by));
        frames(2);
        for (size_t i = 0; i < from.size(); ++i)
            Input::get().post(InputEvent::fingerUp(int64_t(i + 1), from[i] + by));
        frames(2);
    }
};

TEST_F(LookTest, OneFingerTurnsFifteenDegreesForFiftyFourPixels) {
    // The 15 degrees hold only for this sensitivity and screen size, so the test stops here if
    // either differs.
    ASSERT_EQ(Checkslidervalue::Sensitivityvalue, 5);
    ASSERT_FLOAT_EQ(look->screenSize, 1920);
    const float yaw = look->rotationX;
    drag({{1000, 600}}, {54, 0});
    // Measured from the starting yaw, because level 3 starts at 15 and not at 0. The drag ends at
    // 30, well short of the limit of 90.
    EXPECT_NEAR(look->rotationX - yaw, 15, 1e-3f);
}

TEST_F(LookTest, TwoFingersTurnFourThirdsAsFarEachAndAddUp) {
    const float yaw = look->rotationX;
    drag({{900, 600}, {1100, 700}}, {54, 0});
    // Each finger: 54 / 1920 * 2 / 1.5 * 800 = 30, twice the single finger's 15.
    EXPECT_NEAR(look->rotationX - yaw, 2 * 30, 1e-3f);
}

TEST_F(LookTest, ADragThatStartsOnTheJoystickNeverTurnsTheView) {
    const float yaw = look->rotationX;
    const float pitch = look->rotationY;
    const Vec2 stick = centreOf("Allcontrols/Joystick");
    step({InputEvent::fingerDown(1, stick)});
    // The finger ends 600 pixels right of the stick and 500 above it. Where the touch began
    // decides, not where it is now.
    for (int i = 1; i <= 10; ++i)
        step({InputEvent::fingerMove(1, stick + Vec2(60.0f * i, 50.0f * i))});
    EXPECT_FLOAT_EQ(look->rotationX, yaw);
    EXPECT_FLOAT_EQ(look->rotationY, pitch);
    // Holds 0 while the joystick finger is down and -1 when no finger is ignored. It is not the
    // posted finger id, which is 1 here.
    EXPECT_EQ(look->Ignorevalue, 0);
    step({InputEvent::fingerUp(1, stick + Vec2(600, 500))});
    frames(2);
    EXPECT_EQ(look->Ignorevalue, -1);
    drag({{1000, 600}}, {54, 0});  // the next drag elsewhere turns again
    EXPECT_NEAR(look->rotationX - yaw, 15, 1e-3f);
}

// Frames and fixed steps do not line up: at 60 Hz one frame in six runs no
// step, at 144 Hz most frames run none, at 30 Hz some run two. Each event gets
// a frame of its own, and the whole run is shifted by 0-5 frames so that
// every event lands once in a frame without a step.
class LookAtFrameRateTest : public LookTest {
protected:
    // Posts the events and runs one frame of 1/fps seconds. The name hides the lookup by path that
    // other tests call, so tests in this class find the joystick with centreOf.
    void at(int fps, std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            Input::get().post(e);
        engine.frame(1.0f / float(fps));
    }
    // Runs about a tenth of a second (6, 14 or 3 frames), enough for several fixed steps to use up
    // what the last events left.
    void settle(int fps) {
        for (int i = 0; i < fps / 10; ++i)
            at(fps);
    }
    static constexpr int kRates[] = {60, 144, 30};
    static constexpr float kFifteen = 15;  // degrees for 54 pixels
};

TEST_F(LookAtFrameRateTest, AJoystickFingerLiftedBetweenStepsFreesTheNextDrag) {
    const Vec2 stick = centreOf("Allcontrols/Joystick");
    for (const int fps : kRates)
        for (int shift = 0; shift < 6; ++shift) {
            // The level is not rebuilt between runs, so these idle frames move the events against
            // the fixed steps.
            for (int i = 0; i < shift; ++i)
                at(fps);
            const float yaw = look->rotationX;
            at(fps, {InputEvent::fingerDown(1, stick)});
            at(fps, {InputEvent::fingerMove(1, stick + Vec2(40, 30))});
            at(fps, {InputEvent::fingerUp(1, stick + Vec2(40, 30))});
            at(fps, {InputEvent::fingerDown(2, {1000, 600})});
            // The 54 pixels are split into two moves of 27. Both must count, even when no fixed
            // step runs between them.
            at(fps, {InputEvent::fingerMove(2, {1027, 600})});
            at(fps, {InputEvent::fingerMove(2, {1054, 600})});
            at(fps, {InputEvent::fingerUp(2, {1054, 600})});
            settle(fps);
            EXPECT_EQ(look->Ignorevalue, -1) << fps << " fps, shift " << shift;
            EXPECT_NEAR(look->rotationX - yaw, kFifteen, 1e-3f) << fps << " fps, shift " << shift;
            // Without this reset, 18 runs of 15 degrees would reach the yaw limit of 90 and later
            // runs would measure too little.
            look->rotationX = 0;
        }
}

TEST_F(LookAtFrameRateTest, AFingerLiftedAndPressedElsewhereDoesNotJump) {
    for (const int fps : kRates)
        for (int shift = 0; shift < 6; ++shift) {
            for (int i = 0; i < shift; ++i)
                at(fps);
            const float yaw = look->rotationX;
            const float pitch = look->rotationY;
            at(fps, {InputEvent::fingerDown(1, {400, 600})});
            at(fps, {InputEvent::fingerMove(1, {454, 600})});
            at(fps, {InputEvent::fingerUp(1, {454, 600})});
            // The same finger id again, far away, the very next frame.
            at(fps, {InputEvent::fingerDown(1, {1500, 300})});
            at(fps, {InputEvent::fingerMove(1, {1554, 300})});
            at(fps, {InputEvent::fingerUp(1, {1554, 300})});
            settle(fps);
            // Two strokes of 54 pixels make 30 degrees. Counting the 1046 pixels between the lift
            // and the new press as movement would add far more.
            EXPECT_NEAR(look->rotationX - yaw, 2 * kFifteen, 1e-3f)
                << fps << " fps, shift " << shift;
            // Both strokes are level, but the second starts 300 pixels lower, so a jump would also
            // show in the pitch.
            EXPECT_FLOAT_EQ(look->rotationY, pitch) << fps << " fps, shift " << shift;
            look->rotationX = 0;
        }
}

TEST_F(LookTest, YawAndPitchStopAtTheirLimits) {
    // At 15 degrees per 54 pixels, 1200 pixels would turn the view by about 333 degrees, so the
    // limit has to stop it.
    drag({{600, 60}}, {1200, 950});
    EXPECT_FLOAT_EQ(look->rotationX, 90);
    EXPECT_FLOAT_EQ(look->rotationY, 32);  // 30 + 40 / 20
    drag({{1800, 1010}}, {-1700, -960});
    EXPECT_FLOAT_EQ(look->rotationX, -90);
    EXPECT_FLOAT_EQ(look->rotationY, -59);  // -60 + 40 / 40
}

TEST_F(LookTest, ViewEasesTowardTheLookValuesAndSways) {
    // Started at 0/0, eased toward -40/15 of level 3.
    EXPECT_EQ(look->rotationY, -40);
    EXPECT_EQ(look->rotationX, 15);
    // Only the few frames of SetUp have passed, so the eased yaw must have left 0 without having
    // reached 15.
    const float early = look->FinalRotWithLerp.x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 15);
    seconds(4);
    EXPECT_NEAR(look->FinalRotWithLerp.x, 15, 0.1f);
    EXPECT_NEAR(look->FinalRotWithLerp.y, -40, 0.2f);
    EXPECT_LE(std::abs(look->extraXVal), 0.01f);
    EXPECT_LE(std::abs(look->extraYVal), 0.01f);
}

TEST_F(LookTest, FieldOfViewEasesAtSpeedThenSnapsToTheTarget) {
    auto* camera = look->gameObject().addComponent<Camera>();
    camera->fieldOfView = 60;
    CameraControllesAssaults::_targetFieldOfView = 40;
    seconds(0.5f);  // 25 fixed steps of 20 degrees per second
    EXPECT_NEAR(camera->fieldOfView, 50, 0.5f);
    // At 20 degrees per second this would cover 12 degrees and pass the target, ending at 38. The
    // exact 40 shows that the last step stops there.
    seconds(0.6f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST_F(LookTest, PausedOrFrozenTheViewStaysPut) {
    look->Ignorenow = true;
    const float yaw = look->rotationX;
    // Unfrozen, 200 pixels would add about 56 degrees to the starting 15, still below the limit,
    // so a turn could not go unnoticed.
    drag({{1000, 600}}, {200, 0});
    EXPECT_FLOAT_EQ(look->rotationX, yaw);
}

}  // namespace
}  // namespace vantage::game::test
