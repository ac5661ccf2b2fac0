#pragma once
#include <string_view>

namespace vantage {

// A game controller's buttons and axes, independent of any window library
// (the layout of the common two-stick pads).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks read -1..1 with y going down, as pads report them; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Names as data uses them ("start", "leftShoulder", "rightTrigger"), matched
// case-insensitively; Count when no button or axis has the name.
PadButton padButtonFromName(std::string_view name);
std::string_view padButtonName(PadButton button);
PadAxis padAxisFromName(std::string_view name);
std::string_view padAxisName(PadAxis axis);

}  // namespace vantage
