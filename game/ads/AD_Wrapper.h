#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace vantage::game {

class FakeLoading;
class GoogleAdMobController_Single;
class RemoteConfigHandler;

// The advert facade every page calls. Each gated call does nothing unless the
// network is reachable and its remote switch is on. Absent in a level started
// on its own: callers check `instance` first.
class AD_Wrapper : public Component {
    VANTAGE_COMPONENT(AD_Wrapper)
public:
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
    enum class AdSize { Banner, SmartBanner, MediumRectangle };

    static Ref<AD_Wrapper> instance;

    // Editor values.
    bool showAppOpen = true;  // an app-open advert is requested once adverts start
    Ref<GoogleAdMobController_Single> AdController;  // else the one on this object
    Ref<FakeLoading> FakeLoadingPanel;

    int interstitialCallCount = 0;
    bool adsInitialized = false;
    bool isInitializationDone = false;

    void awake() override;
    void onDestroy() override;

    void ShowInterstitial();
    // `onReward` runs once, on the main thread, only when the player watched
    // the video to its end; never when none was loaded or it was closed early.
    void ShowRewarded(std::function<void()> onReward);
    void ShowBanner(AdPosition position, AdSize size);
    void ShowMREC(AdPosition position);
    void HideMREC();
    void ShowAppOpen();
    void ShowFakeLoading(bool InterShow);

    // Starts the advert network, once; consent decides when.
    void InitializeAds();
    // The app-open request has an answer (loaded or not): analytics starts
    // and the first start of the game is recorded once.
    void OnAppOpenRequestDone();

    // Reachability as every gate sees it.
    static bool networkReachable();

private:
    GoogleAdMobController_Single* controller() const;
    static bool gate(bool (RemoteConfigHandler::*on)() const);
};

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::AD_Wrapper::AdPosition, "Top", "Bottom", "TopLeft", "TopRight",
                   "BottomLeft", "BottomRight", "Center")
VANTAGE_ENUM_NAMES(vantage::game::AD_Wrapper::AdSize, "Banner", "SmartBanner", "MediumRectangle")
