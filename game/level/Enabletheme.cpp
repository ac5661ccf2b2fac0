/*
 * Activates the referenced object in awake and does nothing when the reference is unset.
 */
#include "game/level/Enabletheme.h"

#include "engine/core/Registry.h"

namespace vantage::game {

VANTAGE_REGISTER(Enabletheme, [](auto& t) { t.field("Themeobj", &Enabletheme::Themeobj); })

void Enabletheme::awake() {
    if (Themeobj) Themeobj->setActive(true);
}

}  // namespace vantage::game
