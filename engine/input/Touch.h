#pragma once
#include "engine/core/Math.h"

namespace vantage {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are in pixels with the
// origin at the bottom-left corner of the screen, y going up.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // since the previous frame
    float deltaTime = 0;       // seconds since the previous change
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace vantage
