#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/ads/AD_Wrapper.h"

namespace vantage {
class Slider;
}

namespace vantage::game {

// A short filling bar with a medium rectangle beside it, opened by
// AD_Wrapper::ShowFakeLoading; at its end it may ask for an interstitial and
// then runs `Action`.
class FakeLoading : public Component {
    VANTAGE_COMPONENT(FakeLoading)
public:
    Ref<Slider> fillSlider;
    float targetFillValue = 1;
    float fillingTime = 5;
    AD_Wrapper::AdPosition RectBannerPosition = AD_Wrapper::AdPosition::TopLeft;
    bool InterShow = false;
    UiEvent Action;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    float fill() const { return fill_; }

private:
    void setFill(float value);

    double startTime_ = 0;
    float fill_ = 0;
    bool filling_ = false;
};

}  // namespace vantage::game
