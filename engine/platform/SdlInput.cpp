/*
 * Translates SDL events into the engine's input events, keeping no state between calls. Keys go by
 * scancode, mouse positions are scaled to drawable pixels, and fingers keep SDL's normalised
 * positions. An empty result means there is nothing to pass on. Controller events also have a side
 * effect: the SDL device is opened when it is added and closed when it is removed.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace vantage {

// Scancodes name a key's place on the keyboard, not the letter printed on it, so bindings stay in
// place across layouts.
Key keyFromSdlScancode(int scancode) {
    const auto s = SDL_Scancode(scancode);
    // These three groups are consecutive in SDL, so an offset is enough as long as Key lists them
    // in the same order: D is three past A in both.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return Key(int(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, outside the range above that starts at 1.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        // Android's back button arrives as this scancode and so acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

namespace {

// SDL counts left, middle, right as 1, 2, 3, while here right is 1 and middle is 2. Other buttons
// give -1, which the caller drops.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window coordinates to drawable pixels (they differ on HiDPI screens).
Vec2 windowToPixels(Uint32 windowId, int x, int y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // The window may be gone by the time its event is read; the position is then passed on
    // unscaled.
    if (!w) return Vec2(float(x), float(y));
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (ww <= 0 || wh <= 0) return Vec2(float(x), float(y));
    // In a window 800 wide with a drawable 1600 wide, x = 100 becomes 200.
    return Vec2(float(x) * float(dw) / float(ww), float(y) * float(dh) / float(wh));
}

}  // namespace

std::optional<InputEvent> inputEventFromSdl(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise turn one held key into a series of presses.
            if (e.key.repeat) return std::nullopt;
            const Key k = keyFromSdlScancode(e.key.keysym.scancode);
            if (k == Key::Unknown) return std::nullopt;
            return e.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const int b = mouseButton(e.button.button);
            if (b < 0) return std::nullopt;
            const Vec2 p = windowToPixels(e.button.windowID, e.button.x, e.button.y);
            return e.type == SDL_MOUSEBUTTONDOWN
                       ? InputEvent::mouseDown(b, p, Coords::PixelsTopLeft)
                       : InputEvent::mouseUp(b, p, Coords::PixelsTopLeft);
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::mouseMove(windowToPixels(e.motion.windowID, e.motion.x, e.motion.y),
                                         Coords::PixelsTopLeft);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p(e.tfinger.x, e.tfinger.y);
            const int64_t id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                return InputEvent::fingerDown(id, p, Coords::NormalizedTopLeft);
            if (e.type == SDL_FINGERUP)
                return InputEvent::fingerUp(id, p, Coords::NormalizedTopLeft);
            return InputEvent::fingerMove(id, p, Coords::NormalizedTopLeft);
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Whatever was held when focus went is let go, fingers included.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return InputEvent::focusLost();
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
                    // The event carries the window's size, which can differ from the drawable's;
                    // it is used only when the window cannot be found.
                    int dw = e.window.data1, dh = e.window.data2;
                    if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
                    return InputEvent::resize(dw, dh);
                }
                default:
                    return std::nullopt;
            }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            float steps = float(e.wheel.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
            // Newer SDL also reports fractions of a step, which the whole-number field would lose.
            steps = e.wheel.preciseY;
#endif
            // Undoes the sign change of "natural" scrolling, so that a positive step means the
            // same whatever the system setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) return std::nullopt;
            return InputEvent::wheel(steps);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int b = e.cbutton.button;
            // Buttons the engine has no name for are dropped before the cast, which keeps the
            // value within PadButton's range.
            if (b < 0 || b >= int(PadButton::Count)) return std::nullopt;
            // SDL's button order is ours.
            return InputEvent::padButton(PadButton(b), e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int a = e.caxis.axis;
            if (a < 0 || a >= int(PadAxis::Count)) return std::nullopt;
            // The axis runs from -32768 to 32767. Dividing maps 32767 to 1, and max() lifts the
            // slightly too low result for -32768 back to -1.
            return InputEvent::padAxis(PadAxis(a),
                                       std::max(-1.0f, float(e.caxis.value) / 32767.0f));
        }
        case SDL_CONTROLLERDEVICEADDED:
            // A controller sends nothing until it is opened; SDL keeps it open.
            SDL_GameControllerOpen(e.cdevice.which);
            return std::nullopt;
        // Here `which` is an instance id, not the device index the added event carries, so the pad
        // is looked up by instance. The removal is reported even if no open pad is found.
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            return InputEvent::padRemoved();
        // An app sent to the background may not see the releases of what was held, so this counts
        // as losing focus.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return InputEvent::focusLost();
        default:
            return std::nullopt;
    }
}

}  // namespace vantage
