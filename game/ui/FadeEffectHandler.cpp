/*
 * Starts a fade afresh on each activation: onEnable stops the running tweens, sets the starting
 * opacity and starts a value tween that reports back through Setalpha.
 */
#include "game/ui/FadeEffectHandler.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace vantage::game {

void FadeEffectHandler::onEnable() {
    Tweens& tweens = Tweens::get();
    tweens.stopTweens(gameObject());
    if (!getComponent<Graphic>()) {
        Log::error("FadeEffectHandler on '", gameObject().name(), "' has no graphic to fade");
        return;
    }
    const float start = _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f;
    // Applied at once, because the tween first waits fadeDelay and the graphic would show its old
    // opacity until then.
    Setalpha(start);
    // fadeAmount is the end opacity in both modes: fading out completely takes fadeOut with
    // fadeAmount 0, which runs from 1 to 0.
    TweenParams p{.time = fadeTime, .delay = fadeDelay, .from = start, .to = fadeAmount};
    p.onUpdate = "Setalpha";
    tweens.valueTo(gameObject(), p);
}

void FadeEffectHandler::Setalpha(float alpha) {
    if (Graphic* g = getComponent<Graphic>()) g->setAlpha(alpha);
}

VANTAGE_REGISTER(FadeEffectHandler, [](auto& t) {
    t.field("_fademode", &FadeEffectHandler::_fademode);
    t.field("fadeAmount", &FadeEffectHandler::fadeAmount);
    t.field("fadeTime", &FadeEffectHandler::fadeTime);
    t.field("fadeDelay", &FadeEffectHandler::fadeDelay);
    t.op("Setalpha", &FadeEffectHandler::Setalpha);
})

}  // namespace vantage::game
