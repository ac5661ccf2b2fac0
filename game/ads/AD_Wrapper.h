#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The advert facade every page calls. Absent in a level started on its own:
// callers check `instance` first.
class AD_Wrapper : public Component {
    VANTAGE_COMPONENT(AD_Wrapper)
public:
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
    enum class AdSize { Banner, SmartBanner, MediumRectangle };

    static Ref<AD_Wrapper> instance;

    int interstitialCallCount = 0;

    void awake() override;
    void onDestroy() override;

    void ShowInterstitial();
    // `onReward` runs once, only when the player earned the reward.
    void ShowRewarded(std::function<void()> onReward);
    void ShowBanner(AdPosition position, AdSize size);
    void ShowMREC(AdPosition position);
    void HideMREC();
};

}  // namespace vantage::game
