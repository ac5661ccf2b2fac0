/*
 * Routes the enable and disable events to one helper, so the canvas, ray caster and scaler on the
 * object switch together.
 */
#include "game/level/Canvashandler.h"

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiRaycaster.h"

namespace vantage::game {

VANTAGE_REGISTER(Canvashandler, [](auto&) {})

void Canvashandler::onEnable() {
    setCanvas(true);
}

void Canvashandler::onDisable() {
    setCanvas(false);
}

void Canvashandler::setCanvas(bool on) {
    // Each component is optional; one the object lacks is skipped.
    if (auto* c = getComponent<Canvas>()) c->setEnabled(on);
    if (auto* r = getComponent<UiRaycaster>()) r->setEnabled(on);
    if (auto* s = getComponent<CanvasScaler>()) s->setEnabled(on);
}

}  // namespace vantage::game
