#include "game/weapons/genericShooter.h"

#include "engine/core/Registry.h"

namespace vantage::game {

Ref<genericShooter> genericShooter::myScript;
float genericShooter::nextField = 60;
bool genericShooter::isreloading = false;

VANTAGE_REGISTER(genericShooter, [](auto& t) {
    t.field("aimFOV", &genericShooter::aimFOV);
    t.field("normalFOV", &genericShooter::normalFOV);
})

void genericShooter::awake() {
    myScript = this;
}

void genericShooter::onDestroy() {
    if (myScript.get() == this) myScript.reset();
}

}  // namespace vantage::game
