#include "game/level/DestroyAfter.h"

#include "engine/core/Registry.h"

namespace vantage::game {

VANTAGE_REGISTER(DestroyAfter,
                 [](auto& t) { t.field("destroyAfter", &DestroyAfter::destroyAfter); })

void DestroyAfter::onEnable() {
    // Routines stop when the object goes inactive, so a re-activation restarts the wait.
    startRoutine(deactivateLater());
}

Routine DestroyAfter::deactivateLater() {
    co_await waitSeconds(destroyAfter);
    gameObject().setActive(false);
}

}  // namespace vantage::game
