#pragma once

namespace vantage {

struct PointerEventData;

// Release of a pointer that was dragging this object.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};

}  // namespace vantage
