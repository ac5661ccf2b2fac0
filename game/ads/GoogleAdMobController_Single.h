#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdNetwork.h"
#include "game/ads/AD_Wrapper.h"

namespace vantage {
template <typename T>
class FieldList;
}

namespace vantage::game {

// One advert the house network may show: a mission or a rifle of the game.
struct HouseAdCreative {
    std::string title;
    std::string line;
    Color top{0.95f, 0.55f, 0.2f, 1};
    Color bottom{0.2f, 0.12f, 0.25f, 1};
    int motif = 0;  // 0 skyline, 1 rifle, 2 target

    static void describe(FieldList<HouseAdCreative>& l);
};

// The only component that talks to the advert network (the platform's
// AdNetwork service): requests, shows, reloads after a close, and keeps the
// app-open advert fresh. Without a network every call is a log line.
class GoogleAdMobController_Single : public Component {
    VANTAGE_COMPONENT(GoogleAdMobController_Single)
public:
    static Ref<GoogleAdMobController_Single> instance;

    std::vector<HouseAdCreative> Creatives;  // editor: what the adverts promote
    // An app-open advert older than this is not shown but loaded again.
    static constexpr double kAppOpenFreshSeconds = 4 * 3600;

    void awake() override;
    void onDestroy() override;

    void Initialize(std::function<void()> onInitialized);
    void RequestInterstitial();
    void ShowInterstitialAd();
    void RequestRewardedAd();
    void ShowRewardedAd(std::function<void()> onReward);
    void RequestAppOpenAd();
    void ShowAppOpenAd();
    void RequestAndShowBanner(AD_Wrapper::AdPosition position, AD_Wrapper::AdSize size);
    void RequestAndShowMREC(AD_Wrapper::AdPosition position);
    void HideMREC();

    bool appOpenAvailable() const;
    // Seconds on the clock that dates app-open adverts; tests move it.
    std::function<double()> clock;
    // Called when an app-open request has its answer.
    std::function<void()> onAppOpenRequestDone;

    static AdPosition positionOf(AD_Wrapper::AdPosition position);

private:
    AdNetwork* network() const;
    void onLoaded(AdFormat format);
    void onLoadFailed(AdFormat format, const std::string& error);
    void onClosed(AdFormat format);
    void onRewardEarned();

    std::function<void()> pendingReward_;
    double appOpenLoadedAt_ = -1;
    bool loggedNoNetwork_ = false;
};

}  // namespace vantage::game
