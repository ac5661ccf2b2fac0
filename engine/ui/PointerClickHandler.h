#pragma once

namespace vantage {

struct PointerEventData;

// Press and release over the same object, without a drag taking the pointer away.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

}  // namespace vantage
