/*
 * Starts a looping scale tween after a delay. onEnable clears what an earlier activation left
 * behind and schedules Startanim, which resets the scale and starts the loop.
 */
#include "game/ui/LoopScaleTweenAnim.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"

namespace vantage::game {

void LoopScaleTweenAnim::onEnable() {
    // A re-activation restarts the pulse from 1 instead of stacking a second one.
    cancelInvoke(&LoopScaleTweenAnim::Startanim);
    Tweens::get().stopTweens(gameObject());
    transform().setLocalScale(Vec3(1.0f));
    invoke(&LoopScaleTweenAnim::Startanim, _delay);
}

void LoopScaleTweenAnim::Startanim() {
    Tweens& tweens = Tweens::get();
    // Startanim is also registered as an operation, so it may run without onEnable and clears the
    // old tween and scale itself.
    tweens.stopTweens(gameObject());
    transform().setLocalScale(Vec3(1.0f));
    // With the defaults the scale grows evenly from 1 to 1.1 in 0.5 s, and PingPong brings it
    // back.
    tweens.scaleTo(
        gameObject(),
        {.x = _xx, .y = _yy, .time = _time, .easeType = _easetype, .loopType = _looptype});
}

VANTAGE_REGISTER(LoopScaleTweenAnim, [](auto& t) {
    t.field("_xx", &LoopScaleTweenAnim::_xx);
    t.field("_yy", &LoopScaleTweenAnim::_yy);
    t.field("_time", &LoopScaleTweenAnim::_time);
    t.field("_delay", &LoopScaleTweenAnim::_delay);
    t.field("_easetype", &LoopScaleTweenAnim::_easetype);
    t.field("_looptype", &LoopScaleTweenAnim::_looptype);
    t.op("Startanim", &LoopScaleTweenAnim::Startanim);
})

}  // namespace vantage::game
