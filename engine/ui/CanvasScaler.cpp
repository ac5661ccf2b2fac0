/*
 * Computes how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * ratio of the screen to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"

namespace vantage {

float CanvasScaler::scaleFor(Vec2 screen) const {
    // The lower bound keeps the result above zero, as Canvas::size divides by it.
    if (uiScaleMode == UiScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    const Vec2 ratio = screen / referenceResolution;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space so that doubling either side weighs the same.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Width ratio 2 and height ratio 0.5 at an even match average to log 0, so scale 1; a plain
    // average would give 1.25.
    return stable::exp2(lerp(stable::log2(ratio.x), stable::log2(ratio.y), m));
}

VANTAGE_REGISTER(CanvasScaler, [](auto& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.field("scaleFactor", &CanvasScaler::scaleFactor);
    t.field("referenceResolution", &CanvasScaler::referenceResolution);
    t.field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
})

}  // namespace vantage
