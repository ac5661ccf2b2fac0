#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {

class Camera;

// One pointer (a finger, or the mouse acting as one) as the event system sees
// it. Positions are screen pixels from the bottom-left corner.
struct PointerEventData {
    int pointerId = 0;  // the touch's finger id
    Vec2 position{0.0f};
    Vec2 delta{0.0f};  // since the previous frame
    Vec2 pressPosition{0.0f};
    Ref<GameObject> pressed;     // receives up and click
    Ref<GameObject> rawPressed;  // what was hit at the press
    Ref<GameObject> dragged;     // receives the drag events
    Ref<GameObject> current;     // topmost element under the pointer now
    // Camera of the canvas; null for screen-space overlay canvases, the only kind we have.
    const Camera* camera = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = -1e9;
};

}  // namespace vantage
