/*
 * Drives a timed bar: enabling the object restarts it and shows the medium rectangle, update moves
 * the fill with elapsed game time, and disabling ends both. At full time the object switches
 * itself off before the interstitial and Action follow, so the rectangle is gone by then.
 */
#include "game/ads/FakeLoading.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace vantage::game {

VANTAGE_REGISTER(FakeLoading, [](auto& t) {
    t.field("fillSlider", &FakeLoading::fillSlider);
    t.field("targetFillValue", &FakeLoading::targetFillValue);
    t.field("fillingTime", &FakeLoading::fillingTime);
    t.field("RectBannerPosition", &FakeLoading::RectBannerPosition);
    t.field("InterShow", &FakeLoading::InterShow);
    t.field("Action", &FakeLoading::Action);
})

void FakeLoading::setFill(float value) {
    fill_ = value;
    if (Slider* s = fillSlider.get()) s->setValue(value);
}

void FakeLoading::onEnable() {
    setFill(0);
    startTime_ = Time::time();
    filling_ = true;
    if (AD_Wrapper::instance) AD_Wrapper::instance->ShowMREC(RectBannerPosition);
}

void FakeLoading::update() {
    if (!filling_) return;
    const float elapsed = float(Time::time() - startTime_);
    if (elapsed < fillingTime) {
        // With fillingTime 5 and targetFillValue 1, two seconds in gives 2 / 5 = 0.4. A
        // fillingTime of zero never gets here: the first update already counts as finished.
        setFill(std::clamp(elapsed / std::max(fillingTime, 1e-6f), 0.0f, 1.0f) * targetFillValue);
        return;
    }
    setFill(targetFillValue);
    // Cleared before the object is switched off and Action runs, so the ending happens once per
    // enabling.
    filling_ = false;
    gameObject().setActive(false);  // which takes the medium rectangle away
    if (InterShow && AD_Wrapper::instance) AD_Wrapper::instance->ShowInterstitial();
    Action.invoke();
}

// Also runs when the object is hidden early; the bar then stops without an interstitial or Action.
void FakeLoading::onDisable() {
    filling_ = false;
    if (AD_Wrapper::instance) AD_Wrapper::instance->HideMREC();
}

}  // namespace vantage::game
