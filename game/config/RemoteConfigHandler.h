#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class RemoteSwitches;
}

namespace vantage::game {

// The six remote advert switches. They start with their authored values and
// take the remote ones when a fetch completes (never in test mode).
class RemoteConfigHandler : public Component {
    VANTAGE_COMPONENT(RemoteConfigHandler)
public:
    static Ref<RemoteConfigHandler> Instance;

    bool BannerAd = false;
    bool InterstitialAd = false;
    bool RewardedAd = false;
    bool RewardedInterstitialAd = false;
    bool AppOpenAd = false;
    bool MRECAd = false;
    bool isTestMode = false;
    bool isInitialized = false;

    void awake() override;
    void onDestroy() override;

    bool CanShowBannerAd() const { return BannerAd; }
    bool CanShowInterstitialAd() const { return InterstitialAd; }
    bool CanShowRewardedAd() const { return RewardedAd; }
    bool CanShowRewardedInterstitialAd() const { return RewardedInterstitialAd; }
    bool CanShowMRECAd() const { return MRECAd; }
    bool CanShowAppOpenAd() const { return AppOpenAd; }

    void ApplyRemoteConfig(const RemoteSwitches& response);
    bool LoadKeyValue(bool defaultVal, const std::string& keyName) const;

private:
    RemoteSwitches* service_ = nullptr;
    const RemoteSwitches* fetched_ = nullptr;
    int token_ = 0;
};

}  // namespace vantage::game
