#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Reachability.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/GoogleAdMobController_Single.h"
#include "game/config/RemoteConfigHandler.h"

namespace vantage::game {

// The advert part of a boot: our house network, a reachability answer, the
// remote switches (all on) and the facade with its controller on one object.
// `prefs` may be shared by several rigs: consecutive runs of the game.
struct AdsRig {
    explicit AdsRig(AdNetworkScript script = {},
                    std::shared_ptr<MemoryPreferenceStore> store = nullptr,
                    std::filesystem::path eventLog = {})
        : prefs(store ? store : std::make_shared<MemoryPreferenceStore>()) {
        Assets::clearCache();
        Log::setEnabled(true);
        Time::setTimeScale(1);
        network = std::make_shared<HouseAdNetwork>(engine, script);
        analytics = std::make_shared<Analytics>(eventLog);
        engine.services().provide<PreferenceStore>(prefs);
        engine.services().provide<Reachability>(reach);
        engine.services().provide<AdNetwork>(network);
        engine.services().provide<Analytics>(analytics);
        object = GameObject::create("AdManager");
        object->setKeepAlive(true);
        switches = object->addComponent<RemoteConfigHandler>();
        for (bool RemoteConfigHandler::*on : kSwitches)
            switches->*on = true;
        ads = object->addComponent<AD_Wrapper>();
        controller = object->addComponent<GoogleAdMobController_Single>();
    }
    ~AdsRig() { Time::setTimeScale(1); }

    // Starts the network and lets the first loads answer.
    void startAds() {
        ads->InitializeAds();
        runFor(2);
    }
    void runFor(float seconds) { engine.runFrames(int(seconds * 60.0f + 0.5f)); }

    static constexpr bool RemoteConfigHandler::*kSwitches[] = {
        &RemoteConfigHandler::BannerAd,   &RemoteConfigHandler::InterstitialAd,
        &RemoteConfigHandler::RewardedAd, &RemoteConfigHandler::RewardedInterstitialAd,
        &RemoteConfigHandler::AppOpenAd,  &RemoteConfigHandler::MRECAd};

    Engine engine;
    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::shared_ptr<FixedReachability> reach = std::make_shared<FixedReachability>();
    std::shared_ptr<HouseAdNetwork> network;
    std::shared_ptr<Analytics> analytics;
    GameObject* object = nullptr;
    RemoteConfigHandler* switches = nullptr;
    AD_Wrapper* ads = nullptr;
    GoogleAdMobController_Single* controller = nullptr;
};

}  // namespace vantage::game
