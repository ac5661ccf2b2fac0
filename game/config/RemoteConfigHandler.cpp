/*
 * Holds the ad switches and overwrites them when the remote service answers. awake claims
 * Instance, finds the service, signs in if needed, subscribes and then fetches. The answer arrives
 * through the subscription in ApplyRemoteConfig, which asks LoadKeyValue for each switch. Without
 * a service the authored values simply stay.
 */
#include "game/config/RemoteConfigHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/RemoteSwitches.h"

namespace vantage::game {

Ref<RemoteConfigHandler> RemoteConfigHandler::Instance;

VANTAGE_REGISTER(RemoteConfigHandler, [](auto& t) {
    t.field("BannerAd", &RemoteConfigHandler::BannerAd);
    t.field("InterstitialAd", &RemoteConfigHandler::InterstitialAd);
    t.field("RewardedAd", &RemoteConfigHandler::RewardedAd);
    t.field("RewardedInterstitialAd", &RemoteConfigHandler::RewardedInterstitialAd);
    t.field("AppOpenAd", &RemoteConfigHandler::AppOpenAd);
    t.field("MRECAd", &RemoteConfigHandler::MRECAd);
    t.field("isTestMode", &RemoteConfigHandler::isTestMode);
})

void RemoteConfigHandler::awake() {
    // A second handler removes its object and returns before it subscribes; onDestroy then leaves
    // Instance alone, since it points to the first one.
    if (Instance && Instance.get() != this) {
        Engine::current().world().destroy(&gameObject());
        return;
    }
    Instance = this;
    service_ = Engine::current().services().find<RemoteSwitches>();
    if (!service_) {
        Log::info("remote switches: no address set; the authored switches apply");
        return;
    }
    service_->initialise();
    if (!service_->signedIn()) service_->signInAnonymously();
    // Subscribed before the fetch so that its answer finds a listener. The callback holds a bare
    // this, which is why onDestroy has to unsubscribe.
    token_ = service_->subscribe([this](const RemoteSwitches& r) { ApplyRemoteConfig(r); });
    service_->fetch();
}

void RemoteConfigHandler::onDestroy() {
    // The service may already be gone when the whole engine shuts down.
    if (service_ && token_ && Engine::exists() &&
        Engine::current().services().find<RemoteSwitches>() == service_)
        service_->unsubscribe(token_);
    token_ = 0;
    if (Instance.get() == this) Instance.reset();
}

bool RemoteConfigHandler::LoadKeyValue(bool defaultVal, const std::string& keyName) const {
    // Gives the default when the key is absent, and also outside ApplyRemoteConfig, where fetched_
    // is null.
    return fetched_ && fetched_->hasKey(keyName) ? fetched_->getBool(keyName) : defaultVal;
}

void RemoteConfigHandler::ApplyRemoteConfig(const RemoteSwitches& response) {
    // Borrowed for this call only and cleared below, so that LoadKeyValue cannot later read a
    // response that is gone.
    fetched_ = &response;
    if (!isTestMode) {
        // The current value serves as the default: a switch that is true stays true when its key
        // is absent, and a later answer without the key keeps what an earlier one set.
        BannerAd = LoadKeyValue(BannerAd, "BannerAd");
        InterstitialAd = LoadKeyValue(InterstitialAd, "InterstitialAd");
        RewardedAd = LoadKeyValue(RewardedAd, "RewardedAd");
        RewardedInterstitialAd = LoadKeyValue(RewardedInterstitialAd, "RewardedInterstitialAd");
        AppOpenAd = LoadKeyValue(AppOpenAd, "AppOpenAd");
        // This key is spelled differently from its field; keys must match the service's spelling.
        MRECAd = LoadKeyValue(MRECAd, "MrecAd");
    }
    fetched_ = nullptr;
    // Set in test mode too, so it means that an answer was handled, not that a switch changed.
    isInitialized = true;
    Log::info("remote switches applied", isTestMode ? " (test mode: values kept)" : "");
}

}  // namespace vantage::game
