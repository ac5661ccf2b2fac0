#pragma once

namespace vantage {

struct PointerEventData;

// Release of a pointer that was pressed on this object, wherever it is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

}  // namespace vantage
