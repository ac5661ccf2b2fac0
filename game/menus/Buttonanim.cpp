/*
 * Scales an object up from nothing each time it is enabled, and on disabling puts it back to full
 * size and drops the unfinished tween.
 */
#include "game/menus/Buttonanim.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"

namespace vantage::game {

VANTAGE_REGISTER(Buttonanim, [](auto& t) { t.field("delayvalue", &Buttonanim::delayvalue); })

void Buttonanim::onEnable() {
    // With the default delayvalue of 1, full size is reached 1.5 seconds after enabling.
    Tweens::get().scaleFrom(gameObject(), {.x = 0,
                                           .y = 0,
                                           .time = 0.5f,
                                           .delay = delayvalue,
                                           .isLocal = true,
                                           .easeType = Ease::EaseOutBack});
}

void Buttonanim::onDisable() {
    // A grow-in cut short must not leave the next one starting small.
    transform().setLocalScale(Vec3(1.0f));
    Tweens::get().stopTweens(gameObject());
}

}  // namespace vantage::game
