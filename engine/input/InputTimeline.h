#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace vantage {

// A script of timed input, read from JSON:
//
//   {"coords": "pixels" | "normalized",          (optional; bottom-left origin)
//    "events": [
//      {"frame": 3, "type": "touchDown", "finger": 0, "position": [100, 200]},
//      {"frame": 4, "type": "touchMove", "finger": 0, "position": [150, 200]},
//      {"frame": 5, "type": "touchUp", "finger": 0},
//      {"time": 1.5, "type": "drag", "finger": 1, "from": [..], "to": [..], "duration": 0.5},
//      {"frame": 9, "type": "drag", "from": [..], "to": [..], "frames": 10},
//      {"frame": 12, "type": "key", "key": "F", "action": "down" | "up" | "tap"},
//      {"time": 2, "type": "click", "path": "Canvas/Allcontrols/Fire"},
//      {"frame": 20, "type": "mouseDown" | "mouseUp" | "mouseMove", "button": 0, "position": [..]},
//      {"frame": 30, "type": "focusLost"},
//      {"frame": 31, "type": "resize", "size": [1280, 720]},
//      {"frame": 32, "type": "wheel", "delta": -1},                 (steps, up positive)
//      {"frame": 33, "type": "padButton", "pad": "start", "action": "down" | "up" | "tap"},
//      {"frame": 34, "type": "padAxis", "pad": "rightTrigger", "value": 1},
//      {"frame": 35, "type": "padRemoved"}]}
//
// Each event is keyed either by "frame" (frames since the script started, the
// first frame being 0) or by "time" (real seconds since then, so a paused game
// still takes its clicks). A tap and a click release on the next frame; a
// drag presses at "from", moves every frame and releases at "to".
struct InputTimeline {
    struct Event {
        enum class Type {
            TouchDown,
            TouchMove,
            TouchUp,
            Drag,
            KeyDown,
            KeyUp,
            KeyTap,
            Click,
            MouseDown,
            MouseUp,
            MouseMove,
            FocusLost,
            Resize,
            Wheel,
            PadDown,
            PadUp,
            PadTap,
            PadAxis,
            PadRemoved
        };
        Type type = Type::TouchDown;
        bool atTime = false;
        int64_t frame = 0;
        double time = 0;
        int finger = 0;
        Vec2 position{0.0f};  // also a drag's start, or a resize's size
        Vec2 to{0.0f};
        bool hasPosition = false;
        float duration = 0;
        int frames = 0;
        Key key = Key::Unknown;
        int button = 0;   // a mouse button, or a PadButton / PadAxis
        float value = 0;  // a wheel's steps, a pad axis's value
        std::string path;
        std::string pointer;  // where in the file, for messages at play time
    };

    std::string file;
    Coords coords = Coords::PixelsBottomLeft;
    std::vector<Event> events;

    // `file` names the source in errors.
    static LoadResult<InputTimeline> parse(const Json& doc, const std::string& file);

private:
    static InputTimeline read(const Json& doc, const std::string& file);
};

}  // namespace vantage
