/*
 * Counts the remaining time down each frame and deactivates its object on the first update that
 * finds nothing left, so a zero delay ends at the first update.
 */
#include "game/level/Disableit.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::game {

VANTAGE_REGISTER(Disableit, [](auto& t) { t.field("Timedelay", &Disableit::Timedelay); })

void Disableit::onEnable() {
    // Every activation starts the wait over.
    left_ = Timedelay;
}

void Disableit::update() {
    left_ -= Time::deltaTime();
    if (left_ <= 0.0f) gameObject().setActive(false);
}

}  // namespace vantage::game
