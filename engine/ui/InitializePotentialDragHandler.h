#pragma once

namespace vantage {

struct PointerEventData;

// Told at the press when a drag could follow; may switch off the drag threshold.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& event) = 0;
};

}  // namespace vantage
