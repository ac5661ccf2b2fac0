#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace vantage {

// How an event's position is given. The game works in pixels from the
// bottom-left corner; window libraries usually report from the top-left, and
// touch devices often in 0-1 of the screen.
enum class Coords { PixelsBottomLeft, PixelsTopLeft, NormalizedBottomLeft, NormalizedTopLeft };

// What the platform (or a script) tells the input system; queued and applied
// at the start of the next frame, in order.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseButtonDown,
        MouseButtonUp,
        MouseMove,
        FingerDown,
        FingerMove,
        FingerUp,
        FocusLost,      // releases every key, button and finger
        Resize,         // position holds the new screen size in pixels
        MouseWheel,     // position.y: steps turned away from the player, x: to the right
        PadButtonDown,  // button: a PadButton
        PadButtonUp,
        PadAxis,    // button: a PadAxis, position.x its value
        PadRemoved  // the controller went: its buttons and axes are let go
    };

    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    int button = 0;        // 0 left, 1 right, 2 middle
    int64_t fingerId = 0;  // the device's id; mapped to small ids for the game
    Vec2 position{0.0f};
    Coords coords = Coords::PixelsBottomLeft;

    static InputEvent keyDown(Key k) { return {Type::KeyDown, k}; }
    static InputEvent keyUp(Key k) { return {Type::KeyUp, k}; }
    static InputEvent mouseDown(int button, Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::MouseButtonDown, Key::Unknown, button, 0, p, c};
    }
    static InputEvent mouseUp(int button, Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::MouseButtonUp, Key::Unknown, button, 0, p, c};
    }
    static InputEvent mouseMove(Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::MouseMove, Key::Unknown, 0, 0, p, c};
    }
    static InputEvent fingerDown(int64_t id, Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::FingerDown, Key::Unknown, 0, id, p, c};
    }
    static InputEvent fingerMove(int64_t id, Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::FingerMove, Key::Unknown, 0, id, p, c};
    }
    static InputEvent fingerUp(int64_t id, Vec2 p, Coords c = Coords::PixelsBottomLeft) {
        return {Type::FingerUp, Key::Unknown, 0, id, p, c};
    }
    static InputEvent focusLost() { return {Type::FocusLost}; }
    static InputEvent wheel(float steps) {
        return {Type::MouseWheel, Key::Unknown, 0, 0, Vec2(0.0f, steps)};
    }
    static InputEvent padButton(PadButton b, bool down) {
        return {down ? Type::PadButtonDown : Type::PadButtonUp, Key::Unknown, int(b)};
    }
    static InputEvent padAxis(vantage::PadAxis a, float value) {
        return {Type::PadAxis, Key::Unknown, int(a), 0, Vec2(value, 0.0f)};
    }
    static InputEvent padRemoved() { return {Type::PadRemoved}; }
    static InputEvent resize(int width, int height) {
        return {Type::Resize, Key::Unknown, 0, 0, Vec2(float(width), float(height))};
    }
};

}  // namespace vantage
