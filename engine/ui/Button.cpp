/*
 * Runs a button's onClick for a pointer click or a call from code, provided it is active, enabled
 * and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace vantage {

void Button::onPointerClick(PointerEventData&) {
    press();
}

void Button::press() {
    if (!isActiveAndEnabled() || !interactable) return;
    onClick.invoke();
}

VANTAGE_REGISTER(Button, [](auto& t) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
    t.op("Press", &Button::press);
})

}  // namespace vantage
