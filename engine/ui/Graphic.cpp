/*
 * Gives a graphic its rectangle at awake, then derives its drawn colour and hit area from it and
 * the tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace vantage {

void Graphic::awake() {
    // Interface elements always have a rectangle.
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    // Multiplied per channel: alpha 0.5 under a tint alpha of 0.5 draws at 0.25.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

bool Graphic::hitTest(Vec2 screen) const {
    const RectTransform* r = rectTransform();
    return r && r->containsScreenPoint(screen);
}

}  // namespace vantage
