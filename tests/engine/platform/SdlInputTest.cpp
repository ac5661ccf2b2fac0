/*
 * Builds SDL events by hand and checks what inputEventFromSdl makes of them: an InputEvent, or
 * nothing when the event must not reach the game. No window or device is needed, because the
 * translation works from the event's fields. One test goes further, posting the translated events
 * to Input and running engine frames to see the held state change. Results are tested for presence
 * before their fields are read.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlInput.h"

namespace vantage {
namespace {

// The event starts zeroed, so fields a test does not set have a known value.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL reports touch positions as fractions of the window from 0 to 1, so x and y are given that
// way, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInput, KeysMapByPositionAndRepeatsAreDropped) {
    // Scancodes name a place on the keyboard, so the mapping does not depend on the user's layout.
    // The back button of a phone shares Key::Escape with the Escape key, so two codes lead to one
    // key.
    const std::pair<SDL_Scancode, Key> table[] = {{SDL_SCANCODE_F, Key::F},
                                                  {SDL_SCANCODE_Z, Key::Z},
                                                  {SDL_SCANCODE_W, Key::W},
                                                  {SDL_SCANCODE_0, Key::Num0},
                                                  {SDL_SCANCODE_9, Key::Num9},
                                                  {SDL_SCANCODE_SPACE, Key::Space},
                                                  {SDL_SCANCODE_ESCAPE, Key::Escape},
                                                  {SDL_SCANCODE_AC_BACK, Key::Escape},
                                                  {SDL_SCANCODE_F11, Key::F11},
                                                  {SDL_SCANCODE_LEFT, Key::Left},
                                                  {SDL_SCANCODE_RCTRL, Key::RightCtrl}};
    for (const auto& [code, expected] : table) {
        const auto e = inputEventFromSdl(key(SDL_KEYDOWN, code));
        ASSERT_TRUE(e) << code;
        EXPECT_EQ(e->type, InputEvent::Type::KeyDown);
        EXPECT_EQ(e->key, expected) << code;
    }
    EXPECT_FALSE(inputEventFromSdl(key(SDL_KEYDOWN, SDL_SCANCODE_F, true)));
    // A key without a counterpart gives no event at all, not one with a placeholder key.
    EXPECT_FALSE(inputEventFromSdl(key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK)));
    EXPECT_EQ(inputEventFromSdl(key(SDL_KEYUP, SDL_SCANCODE_F))->type, InputEvent::Type::KeyUp);
}

TEST(SdlInput, TouchesCountOnceAndArriveNormalised) {
    const auto down = inputEventFromSdl(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::FingerDown);
    EXPECT_EQ(down->fingerId, 7);
    EXPECT_EQ(down->coords, Coords::NormalizedTopLeft);
    // SDL's mouse copy of a touch is not a second pointer.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    EXPECT_FALSE(inputEventFromSdl(mouse));
    // Only the source id changes, so it alone decides: the same press from a real mouse passes.
    // Its position is in pixels, unlike that of a touch, and coords tells the two apart.
    mouse.button.which = 0;
    ASSERT_TRUE(inputEventFromSdl(mouse));
    EXPECT_EQ(inputEventFromSdl(mouse)->coords, Coords::PixelsTopLeft);
}

// A finger held while the window loses focus must not stay down.
TEST(SdlInput, LosingFocusReleasesHeldFingersAndKeys) {
    // The engine has to exist before Input::get() is called.
    Engine engine;
    Input& input = Input::get();
    for (const SDL_Event& e :
         {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), key(SDL_KEYDOWN, SDL_SCANCODE_W)})
        input.post(*inputEventFromSdl(e));
    // Posted events are checked after a frame has run. This first frame proves that the finger and
    // the key really are down, or the release below would prove nothing.
    engine.frame(1.0f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    ASSERT_TRUE(input.getKey(Key::W));
    // Minimising counts as losing focus too, so both window events must give the same result.
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        const auto lost = inputEventFromSdl(window(what));
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->type, InputEvent::Type::FocusLost);
    }
    // No finger-up or key-up is posted: the one FocusLost event has to release both. The check
    // comes after two frames, so it does not say whether the touch is still listed after the
    // first.
    input.post(*inputEventFromSdl(window(SDL_WINDOWEVENT_FOCUS_LOST)));
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getKey(Key::W));
}

TEST(SdlInput, WheelStepsTurnAwayPositiveWhateverTheDeviceSetting) {
    for (const bool flipped : {false, true}) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // A flipped device reports the same turn with the opposite sign. Here -2 with FLIPPED and
        // 2 with NORMAL both have to come out as 2.
        e.wheel.y = flipped ? -2 : 2;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        // SDL has this field from 2.0.18 on. It is set to agree with y, so the result is the same
        // whichever of the two is read.
        e.wheel.preciseY = float(e.wheel.y);
#endif
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        const auto mapped = inputEventFromSdl(e);
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->type, InputEvent::Type::MouseWheel);
        EXPECT_FLOAT_EQ(mapped->position.y, 2) << flipped;
    }
    SDL_Event fromTouch{};
    fromTouch.type = SDL_MOUSEWHEEL;
    // A wheel event made from a touch is dropped just like a mouse button made from one, or a
    // finger would also scroll.
    fromTouch.wheel.which = SDL_TOUCH_MOUSEID;
    fromTouch.wheel.y = 1;
    EXPECT_FALSE(inputEventFromSdl(fromTouch));
}

TEST(SdlInput, ControllerButtonsAndAxesMapOneToOne) {
    const std::pair<SDL_GameControllerButton, PadButton> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight}};
    for (const auto& [sdl, ours] : buttons) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = Uint8(sdl);
        const auto mapped = inputEventFromSdl(e);
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->type, InputEvent::Type::PadButtonDown);
        // The event carries the button as a plain int, so the enumerator is cast before comparing.
        EXPECT_EQ(mapped->button, int(ours)) << padButtonName(ours);
    }
    const std::pair<SDL_GameControllerAxis, PadAxis> axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
        {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger}};
    for (const auto& [sdl, ours] : axes) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(sdl);
        // The lowest 16-bit value must give exactly -1. Dividing by 32768 does; dividing by 32767
        // would give about -1.00003, which is out of range and fails the comparison.
        e.caxis.value = -32768;
        const auto mapped = inputEventFromSdl(e);
        ASSERT_TRUE(mapped);
        // Axis events put the axis number in the same button field and the value in position.x.
        EXPECT_EQ(mapped->button, int(ours)) << padAxisName(ours);
        EXPECT_FLOAT_EQ(mapped->position.x, -1);
    }
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;  // never opened: nothing to close
    const auto mapped = inputEventFromSdl(removed);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->type, InputEvent::Type::PadRemoved);
}

}  // namespace
}  // namespace vantage
