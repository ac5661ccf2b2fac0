/*
 * Keeps a control's target graphic tinted to match whether it is interactable and pressed. Pointer
 * events change the pressed flag and set a new goal colour; update then moves the tint towards
 * that goal frame by frame, while enabling jumps straight to it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace vantage {
namespace {
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    applyTint(true);
}

void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->setTint(Color::white());
}

Color Selectable::targetTint() const {
    Color c = colors.normalColor;
    // Disabled is tested first because pressed_ can stay set when a control is switched off while
    // held.
    if (!interactable)
        c = colors.disabledColor;
    else if (pressed_)
        c = colors.pressedColor;
    return scaled(c, colors.colorMultiplier);
}

void Selectable::applyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    const Color want = targetTint();
    if (instant || colors.fadeDuration <= 0) {
        g->setTint(want);
        fadeTo_ = want;
        fadeElapsed_ = colors.fadeDuration;
        return;
    }
    // Compared with the goal, not the shown tint, so a fade under way is not restarted each frame.
    if (want == fadeTo_) return;
    // Starting from the shown tint keeps a release in mid-fade from jumping.
    fadeFrom_ = g->tint();
    fadeTo_ = want;
    fadeElapsed_ = 0;
}

void Selectable::update() {
    applyTint(false);  // picks up `interactable` set directly
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint || fadeElapsed_ >= colors.fadeDuration) return;
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a 0.1 s fade and 0.016 s frames the seventh step reaches 0.112 s, and min holds the
    // blend at 1.
    g->setTint(mix(fadeFrom_, fadeTo_, std::min(1.0f, fadeElapsed_ / colors.fadeDuration)));
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    applyTint(false);
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyTint(false);
}

}  // namespace vantage
