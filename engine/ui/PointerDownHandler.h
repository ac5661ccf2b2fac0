#pragma once

namespace vantage {

struct PointerEventData;

// A component that wants the press of a pointer on its object (or a child without a handler of its
// own).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

}  // namespace vantage
