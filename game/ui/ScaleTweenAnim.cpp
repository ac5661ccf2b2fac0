/*
 * Plays a pop-in scale tween on activation and counts the plays in Animcount, which lets the
 * once-only mode skip later activations.
 */
#include "game/ui/ScaleTweenAnim.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"

namespace vantage::game {

void ScaleTweenAnim::onEnable() {
    // Returns before touching tweens or scale, so the object appears at whatever scale it has.
    if (IsAnimOncePerSceneActive && Animcount > 0) return;
    Tweens& tweens = Tweens::get();
    tweens.stopTweens(gameObject());
    // scaleFrom grows towards the scale the object has at the call, so full size is set first;
    // otherwise a tween cut off halfway would leave a smaller target.
    transform().setLocalScale(DefaultScaleValue);
    tweens.scaleFrom(gameObject(), {.x = 0,
                                    .y = 0,
                                    .time = AnimTime,
                                    .delay = AnimDelay,
                                    .isLocal = true,
                                    .easeType = tweenType});
    ++Animcount;
}

VANTAGE_REGISTER(ScaleTweenAnim, [](auto& t) {
    t.field("AnimTime", &ScaleTweenAnim::AnimTime);
    t.field("AnimDelay", &ScaleTweenAnim::AnimDelay);
    t.field("DefaultScaleValue", &ScaleTweenAnim::DefaultScaleValue);
    t.field("tweenType", &ScaleTweenAnim::tweenType);
    t.field("IsAnimOncePerSceneActive", &ScaleTweenAnim::IsAnimOncePerSceneActive);
    t.field("Animcount", &ScaleTweenAnim::Animcount);
})

}  // namespace vantage::game
