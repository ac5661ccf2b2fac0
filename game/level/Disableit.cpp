#include "game/level/Disableit.h"

#include "engine/core/Registry.h"

namespace vantage::game {

VANTAGE_REGISTER(Disableit, [](auto& t) { t.field("Timedelay", &Disableit::Timedelay); })

void Disableit::onEnable() {
    // Routines stop when the object goes inactive, so a re-activation restarts the wait.
    startRoutine(deactivateLater());
}

Routine Disableit::deactivateLater() {
    co_await waitSeconds(Timedelay);
    gameObject().setActive(false);
}

}  // namespace vantage::game
