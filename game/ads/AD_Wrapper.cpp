/*
 * Stands between the game and the advert controller. Requests to show a real advert pass a gate,
 * made of that kind's remote switch and a network check, before they reach the controller.
 * InitializeAds sets the controller up once and, when it reports back, starts the first requests.
 * The end of the app-open request, or skipping it, leads to OnAppOpenRequestDone, which starts
 * analytics and records a first start.
 */
#include "game/ads/AD_Wrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Reachability.h"
#include "game/ads/FakeLoading.h"
#include "game/ads/GoogleAdMobController_Single.h"
#include "game/config/RemoteConfigHandler.h"

namespace vantage::game {

Ref<AD_Wrapper> AD_Wrapper::instance;

VANTAGE_REGISTER(AD_Wrapper, [](auto& t) {
    t.field("showAppOpen", &AD_Wrapper::showAppOpen);
    t.field("AdController", &AD_Wrapper::AdController);
    t.field("FakeLoadingPanel", &AD_Wrapper::FakeLoadingPanel);
    t.op("ShowInterstitial", &AD_Wrapper::ShowInterstitial);
    t.op("HideMREC", &AD_Wrapper::HideMREC);
    t.op("ShowAppOpen", &AD_Wrapper::ShowAppOpen);
    t.op("ShowFakeLoading", &AD_Wrapper::ShowFakeLoading);
    t.op("InitializeAds", &AD_Wrapper::InitializeAds);
})

void AD_Wrapper::awake() {
    instance = this;
}

void AD_Wrapper::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// The assigned controller comes first, then one on the same object, then the global instance. It
// is looked up on each call, so one that appears later is found.
GoogleAdMobController_Single* AD_Wrapper::controller() const {
    if (AdController) return AdController.get();
    if (auto* own = getComponent<GoogleAdMobController_Single>()) return own;
    return GoogleAdMobController_Single::instance.get();
}

bool AD_Wrapper::networkReachable() {
    // A registered service decides; without one, a temporary interface check answers instead.
    if (const Reachability* r = Engine::current().services().find<Reachability>())
        return r->current() != NetworkReachability::NotReachable;
    return InterfaceReachability().current() != NetworkReachability::NotReachable;
}

// The member pointer names the switch for one kind of advert. A missing handler counts as off, and
// the network is asked after the switch, so a closed switch costs no check.
bool AD_Wrapper::gate(bool (RemoteConfigHandler::*on)() const) {
    const RemoteConfigHandler* switches = RemoteConfigHandler::Instance.get();
    return switches && (switches->*on)() && networkReachable();
}

void AD_Wrapper::ShowInterstitial() {
    if (!gate(&RemoteConfigHandler::CanShowInterstitialAd)) return;
    // Counts requests that pass the gate, even when no controller is there to take them.
    ++interstitialCallCount;
    Log::info("Interstitial Call Count: ", interstitialCallCount);
    if (auto* c = controller()) c->ShowInterstitialAd();
}

void AD_Wrapper::ShowRewarded(std::function<void()> onReward) {
    if (!gate(&RemoteConfigHandler::CanShowRewardedAd)) return;
    // With the gate closed or no controller, onReward is dropped without being called, so callers
    // must not wait for it.
    if (auto* c = controller()) c->ShowRewardedAd(std::move(onReward));
}

void AD_Wrapper::ShowBanner(AdPosition position, AdSize size) {
    if (!gate(&RemoteConfigHandler::CanShowBannerAd)) return;
    if (auto* c = controller()) c->RequestAndShowBanner(position, size);
}

void AD_Wrapper::ShowMREC(AdPosition position) {
    if (!gate(&RemoteConfigHandler::CanShowMRECAd)) return;
    if (auto* c = controller()) c->RequestAndShowMREC(position);
}

void AD_Wrapper::HideMREC() {
    // Not gated, so an advert on screen can still be taken down after its switch goes off or the
    // network is lost.
    if (auto* c = controller()) c->HideMREC();
}

void AD_Wrapper::ShowAppOpen() {
    if (!gate(&RemoteConfigHandler::CanShowAppOpenAd)) return;
    if (auto* c = controller()) c->ShowAppOpenAd();
}

void AD_Wrapper::ShowFakeLoading(bool InterShow) {
    FakeLoading* panel = FakeLoadingPanel.get();
    if (!panel) {
        Log::error("advert facade: no fake loading panel");
        return;
    }
    // Set before the panel is activated, so code run by the activation sees the new value.
    panel->InterShow = InterShow;
    panel->gameObject().setActive(false);  // a second call starts the fill again
    panel->gameObject().setActive(true);
}

void AD_Wrapper::InitializeAds() {
    if (isInitializationDone) return;
    isInitializationDone = true;
    GoogleAdMobController_Single* c = controller();
    if (!c) {
        Log::error("advert facade: no advert controller; adverts stay off");
        return;
    }
    // Set before Initialize, whose callback may request the app-open advert. The captured Ref lets
    // both callbacks notice that this object is gone.
    c->onAppOpenRequestDone = [self = Ref<AD_Wrapper>(this)] {
        if (self) self->OnAppOpenRequestDone();
    };
    c->Initialize([self = Ref<AD_Wrapper>(this)] {
        if (!self) return;
        self->adsInitialized = true;
        Log::info("adverts initialised");
        auto* c = self->controller();
        if (!c) return;
        if (self->showAppOpen)
            c->RequestAppOpenAd();
        else
            self->OnAppOpenRequestDone();  // the first start is still recorded
        c->RequestInterstitial();
        c->RequestRewardedAd();
    });
}

void AD_Wrapper::OnAppOpenRequestDone() {
    Analytics* analytics = Engine::current().services().find<Analytics>();
    if (!analytics) return;
    analytics->initialize();
    // On the first start this reads 0, logs the event and stores 1; later starts read 1 and stop
    // here, with analytics already initialised.
    if (Prefs::getInt("FirstTimeUser", 0) != 0) return;
    analytics->logEvent("App_First_Install");
    Prefs::setInt("FirstTimeUser", 1);
}

}  // namespace vantage::game
