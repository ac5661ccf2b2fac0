#include "game/weapons/ZoomScript.h"

#include "engine/core/Registry.h"

namespace vantage::game {

Ref<ZoomScript> ZoomScript::myScript;

VANTAGE_REGISTER(ZoomScript, [](auto&) {})

void ZoomScript::awake() {
    myScript = this;
}

void ZoomScript::onDestroy() {
    if (myScript.get() == this) myScript.reset();
}

}  // namespace vantage::game
