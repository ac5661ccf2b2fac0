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

// The advert part of a boot, put into an engine: our house network, a
// reachability answer, the remote switches (all on) and the facade with its
// controller on one kept-alive object. `prefs` may be shared by several runs
// of the game; `store` null leaves the engine's own store in place.
struct AdsSetup {
    AdsSetup(Engine& engine, AdNetworkScript script, std::shared_ptr<MemoryPreferenceStore> store,
             std::filesystem::path eventLog)
        : prefs(std::move(store)) {
        Time::setTimeScale(1);
        network = std::make_shared<HouseAdNetwork>(engine, script);
        analytics = std::make_shared<Analytics>(eventLog);
        if (prefs) engine.services().provide<PreferenceStore>(prefs);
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
    ~AdsSetup() { Time::setTimeScale(1); }

    static constexpr bool RemoteConfigHandler::*kSwitches[] = {
        &RemoteConfigHandler::BannerAd,   &RemoteConfigHandler::InterstitialAd,
        &RemoteConfigHandler::RewardedAd, &RemoteConfigHandler::RewardedInterstitialAd,
        &RemoteConfigHandler::AppOpenAd,  &RemoteConfigHandler::MRECAd};

    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::shared_ptr<FixedReachability> reach = std::make_shared<FixedReachability>();
    std::shared_ptr<HouseAdNetwork> network;
    std::shared_ptr<Analytics> analytics;
    GameObject* object = nullptr;
    RemoteConfigHandler* switches = nullptr;
    AD_Wrapper* ads = nullptr;
    GoogleAdMobController_Single* controller = nullptr;
};

// A run of the game's advert part on an engine of its own.
struct EngineHolder {
    EngineHolder() {
        Assets::clearCache();
        Log::setEnabled(true);
    }
    Engine engine;
};

struct AdsRig : EngineHolder, AdsSetup {
    explicit AdsRig(AdNetworkScript script = {},
                    std::shared_ptr<MemoryPreferenceStore> store = nullptr,
                    std::filesystem::path eventLog = {})
        : AdsSetup(engine, script, store ? store : std::make_shared<MemoryPreferenceStore>(),
                   eventLog) {}

    // Starts the network and lets the first loads answer.
    void startAds() {
        ads->InitializeAds();
        runFor(2);
    }
    void runFor(float seconds) { engine.runFrames(int(seconds * 60.0f + 0.5f)); }
};

}  // namespace vantage::game
