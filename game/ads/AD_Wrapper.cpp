#include "game/ads/AD_Wrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

Ref<AD_Wrapper> AD_Wrapper::instance;

VANTAGE_REGISTER(AD_Wrapper, [](auto&) {})

void AD_Wrapper::awake() {
    instance = this;
}

void AD_Wrapper::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void AD_Wrapper::ShowInterstitial() {
    ++interstitialCallCount;
    Log::info("Interstitial Call Count: ", interstitialCallCount);
}

void AD_Wrapper::ShowRewarded(std::function<void()> onReward) {
    // No advert network yet: nothing is loaded, so the reward never runs.
    (void)onReward;
    Log::info("Rewarded ad is not ready yet.");
}

void AD_Wrapper::ShowBanner(AdPosition position, AdSize size) {
    Log::info("banner requested at ", int(position), " size ", int(size));
}

void AD_Wrapper::ShowMREC(AdPosition position) {
    Log::info("medium rectangle requested at ", int(position));
}

void AD_Wrapper::HideMREC() {
    Log::info("medium rectangle hidden");
}

}  // namespace vantage::game
