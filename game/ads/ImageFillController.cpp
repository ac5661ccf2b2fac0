/*
 * Fills a slider linearly from zero to targetFillValue each time the object is enabled, then hides
 * the object and asks AD_Wrapper for an app-open advert. The timing runs without a slider too, so
 * a missing bar does not hold back the advert.
 */
#include "game/ads/ImageFillController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/ads/AD_Wrapper.h"

namespace vantage::game {

VANTAGE_REGISTER(ImageFillController, [](auto& t) {
    t.field("fillSlider", &ImageFillController::fillSlider);
    t.field("targetFillValue", &ImageFillController::targetFillValue);
    t.field("fillingTime", &ImageFillController::fillingTime);
})

void ImageFillController::onEnable() {
    initialFillValue = 0;
    if (Slider* s = fillSlider.get()) s->value = 0;
    fillSpeed = fillingTime > 0 ? std::abs(targetFillValue - initialFillValue) / fillingTime : 0;
    isFilling = true;
    fillStartTime = float(Time::time());
}

void ImageFillController::update() {
    if (!isFilling) return;
    Slider* s = fillSlider.get();
    const float passed = float(Time::time()) - fillStartTime;
    // Handles the end before the division below, so a fillingTime of zero finishes on the first
    // update and is never a divisor. With fillingTime 2 and target 1, half a second gives 0.25.
    if (passed >= fillingTime) {
        if (s) s->value = targetFillValue;
        // Cleared before the advert call, so one enabling asks for one advert.
        isFilling = false;
        gameObject().setActive(false);
        if (AD_Wrapper* w = AD_Wrapper::instance.get()) w->ShowAppOpen();
        return;
    }
    if (s && s->value != targetFillValue)
        s->value = initialFillValue + std::clamp(passed / fillingTime, 0.0f, 1.0f) *
                                          (targetFillValue - initialFillValue);
}

}  // namespace vantage::game
