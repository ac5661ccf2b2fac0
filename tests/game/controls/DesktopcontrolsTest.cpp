/*
 * Feeds SDL events and engine input events into a small level and checks what Desktopcontrols
 * makes of them, from zooming and firing to the fading of on-screen controls. SDL events are built
 * by small helpers, translated by inputEventFromSdl and posted to Input, and a step then lets the
 * level act on them. Results are read from the UIcontrol flags, the zoom slider, the look angles
 * and the joystick axes, so the tests cover the path from event to effect. Inputs within a test
 * build on each other, since a pad axis keeps its last value until another event changes it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/platform/SdlInput.h"
#include "game/controls/Controlsettings.h"
#include "game/controls/Desktopcontrols.h"
#include "game/level/LevelFixture.h"

namespace vantage::game::test {
namespace {

// SDL_Event is a union whose type tells the reader which member is valid, so type and cbutton have
// to be set together.
SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    return e;
}

// The value is raw SDL scale: sticks run from -32768 to 32767 with up negative on Y, triggers from
// 0 to 32767.
SDL_Event padAxis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(a);
    e.caxis.value = value;
    return e;
}

SDL_Event wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // This field exists from SDL 2.0.18 on. It repeats y so that a mapping reading either field
    // sees the same distance.
    e.wheel.preciseY = float(y);
#endif
    return e;
}

// The level in miniature with the desktop controls on the level
// controller's object; events go in as the window delivers them.
class DesktopcontrolsTest : public LevelFixture {
protected:
    void SetUp() override {
        build(3);
        controls = levelObject->addComponent<Desktopcontrols>();
        // Zoom is left out of the list on purpose: the fading test uses it to show that unlisted
        // controls keep their alpha.
        controls->Fadeobjects = {at("Allcontrols/Fire"), at("Allcontrols/Joystick")};
        step();
    }
    // An event that inputEventFromSdl does not map is dropped without a failure here, so it shows
    // up only as a missing effect. The events of one call are all posted before the single step.
    void sdl(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            if (auto mapped = inputEventFromSdl(e)) Input::get().post(*mapped);
        step();
    }
    float fireAlpha() { return at("Allcontrols/Fire")->getComponent<Image>()->color.a; }

    Desktopcontrols* controls = nullptr;
};

TEST_F(DesktopcontrolsTest, WheelAndShouldersStepTheZoomSliderThroughTheLevelController) {
    // The slider starts at 0 and the notches add up: 1 + 2 = 3 notches give 0.3, so one is worth
    // 0.1. A shoulder press is worth 0.25, from 0.3 to 0.55 and back.
    sdl({wheel(1), wheel(2)});
    EXPECT_NEAR(zoomSlider->value, 0.3f, 1e-5f);
    EXPECT_TRUE(UIcontrol::Enablezoom) << "the slider's own operation ran";
    sdl({padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)});
    EXPECT_NEAR(zoomSlider->value, 0.55f, 1e-5f);
    sdl({padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false),
         padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)});
    EXPECT_NEAR(zoomSlider->value, 0.3f, 1e-5f);
    // Ten notches down from 0.3 would reach -0.7 if the slider did not stop at its lower end.
    sdl({wheel(-10)});
    EXPECT_FLOAT_EQ(zoomSlider->value, 0) << "clamped to the slider's range";
}

TEST_F(DesktopcontrolsTest, RightButtonAndLeftTriggerHoldTheScope) {
    const Vec2 centre(960, 300);
    step({InputEvent::mouseDown(1, centre)});
    EXPECT_TRUE(UIcontrol::Enablezoom);
    step({InputEvent::mouseUp(1, centre)});
    EXPECT_FALSE(UIcontrol::Enablezoom);
    // 30000 is about 92% of the trigger's travel and 1000 about 3%, so the trigger need not return
    // to exactly 0 to let go of the scope.
    sdl({padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000)});
    EXPECT_TRUE(UIcontrol::Enablezoom);
    sdl({padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1000)});
    EXPECT_FALSE(UIcontrol::Enablezoom);
    // A scope switched on with the zoom button outlasts a right click.
    tap("Allcontrols/Zoom");
    ASSERT_TRUE(UIcontrol::Enablezoom);
    step({InputEvent::mouseDown(1, centre)});
    step({InputEvent::mouseUp(1, centre)});
    EXPECT_TRUE(UIcontrol::Enablezoom);
}

TEST_F(DesktopcontrolsTest, TriggerFiresStartPausesAndButtonsJumpAndCrouch) {
    sdl({padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    EXPECT_TRUE(UIcontrol::Enableshoot);
    sdl({padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)});
    EXPECT_FALSE(UIcontrol::Enableshoot);
    sdl({padButton(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(UIcontrol::CheckJump);
    sdl({padButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_FALSE(UIcontrol::CheckJump);
    // Crouch is compared with its value before the press because the button flips it, whereas jump
    // follows the button and ends on release.
    const bool crouched = UIcontrol::CheckCrouch;
    sdl({padButton(SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_NE(UIcontrol::CheckCrouch, crouched);

    sdl({padButton(SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_TRUE(ui->Pauseset->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // The release makes the next START a new press. The time scale is 0 by now, so this also shows
    // that input is handled while game time stands still.
    sdl({padButton(SDL_CONTROLLER_BUTTON_START, false)});
    sdl({padButton(SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_FALSE(ui->Pauseset->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(DesktopcontrolsTest, RightStickLooksFasterTheLongerItIsHeldAndInvertFlipsIt) {
    const float x0 = look->rotationX, y0 = look->rotationY;
    sdl({padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 20000)});
    seconds(0.25f);
    // The angle accumulates, so each quarter second is isolated by subtraction: going from 10 to
    // 14 to 20 would give 4 and then 6. At constant speed the two would be equal.
    const float first = look->rotationX - x0;
    seconds(0.25f);
    const float second = look->rotationX - x0 - first;
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first * 1.3f) << "the stick speeds up while held";
    // X is released as Y is pushed, so only the vertical look moves. Y then stays at -20000 while
    // the invert setting changes, which leaves that setting as the only cause of the reversal.
    sdl({padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0), padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -20000)});
    frames(10);
    EXPECT_GT(look->rotationY, y0) << "pushing up looks up";
    const float up = look->rotationY;
    Controlsettings::set(Controlsettings::Invertlook, 1);
    frames(10);
    EXPECT_LT(look->rotationY, up) << "inverted, pushing up looks down";
}

TEST_F(DesktopcontrolsTest, LeftStickMovesThroughTheMovementAxesKeysFirst) {
    sdl({padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), -1);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1) << "up on the stick is forward";
    // Only X is sent, at about 9% of its range; Y keeps its earlier -32768, and the last check of
    // the test depends on that.
    sdl({padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000)});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0) << "inside the dead zone";
    step({InputEvent::keyDown(Key::D)});
    frames(30);
    EXPECT_GT(joystick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1) << "the stick still drives the other axis";
}

TEST_F(DesktopcontrolsTest, OnScreenControlsFadeWhileAControllerIsUsed) {
    const float shown = fireAlpha();
    sdl({padAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000)});
    seconds(1);
    EXPECT_FLOAT_EQ(fireAlpha(), shown) << "a stick inside its dead zone is no use";
    sdl({padButton(SDL_CONTROLLER_BUTTON_X, true)});
    seconds(1);
    // Fading multiplies the control's own alpha: a Fire at 0.8 with a Fadedalpha of 0.5 would end
    // at 0.4. The joystick is compared with Fadedalpha alone, so its own alpha has to be 1.
    EXPECT_NEAR(fireAlpha(), shown * controls->Fadedalpha, 1e-4f);
    EXPECT_NEAR(at("Allcontrols/Joystick")->getComponent<Image>()->color.a, controls->Fadedalpha,
                1e-4f);
    step({InputEvent::mouseMove(Vec2(500, 500))});
    seconds(1);
    EXPECT_FLOAT_EQ(fireAlpha(), shown);
    // Controls not in the list are left alone.
    EXPECT_FLOAT_EQ(at("Allcontrols/Zoom")->getComponent<Image>()->color.a, 1);
}

// Guards against controls that write an idle state every frame, which would overwrite what touch
// input had set.
TEST_F(DesktopcontrolsTest, NothingIsTouchedWithoutDesktopInput) {
    const float x = look->rotationX;
    const float shown = fireAlpha();
    seconds(1);
    EXPECT_FLOAT_EQ(look->rotationX, x);
    EXPECT_FLOAT_EQ(fireAlpha(), shown);
    EXPECT_FALSE(UIcontrol::Enablezoom);
    EXPECT_FALSE(UIcontrol::Enableshoot);
    EXPECT_FLOAT_EQ(zoomSlider->value, 0);
}

}  // namespace
}  // namespace vantage::game::test
