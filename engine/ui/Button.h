#pragma once
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vantage {

// A control that runs `onClick` when pressed and released over it.
class Button : public Selectable, public PointerClickHandler {
    VANTAGE_COMPONENT(Button)
public:
    UiEvent onClick;

    void onPointerClick(PointerEventData& event) override;
    // Clicks from code, as a pointer would (ignored while not interactable).
    void press();
};

}  // namespace vantage
