#pragma once

namespace vantage {

struct PointerEventData;

// Every movement of a dragging pointer; the dragged object keeps the pointer until release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};

}  // namespace vantage
