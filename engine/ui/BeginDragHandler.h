#pragma once

namespace vantage {

struct PointerEventData;

// First movement beyond the drag threshold of a pointer pressed on this object.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};

}  // namespace vantage
