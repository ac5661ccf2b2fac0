#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "game/ads/Ad_Configs.h"
#include "game/config/XMLReader.h"

namespace vantage::game {

// A boot with the reader, a scripted web and a stand-in for the ad manager
// that counts what the reader asks of it.
class RemoteConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::clearCache();
        Log::setEnabled(true);
        Log::setCapture(true);
        Log::takeCaptured();
        auto client = std::make_shared<ScriptedHttpClient>();
        web = client.get();
        installHttpClient(engine, client);
        settings->configUrl = "https://cdn.test/";
        engine.services().provide<RemoteSettings>(settings);
        engine.services().provide<PreferenceStore>(prefs);
        setInitialAdIndex = openMenuNow = loadFirstScene = 0;
        reader = nullptr;
        XMLReader::adManager = {};
        XMLReader::adManager.SetInitialAdIndex = [this] { ++setInitialAdIndex; };
        XMLReader::adManager.OpenMenuNow = [this] { ++openMenuNow; };
        XMLReader::adManager.LoadFirstScene = [this] { ++loadFirstScene; };
    }
    void TearDown() override {
        XMLReader::adManager = {};
        Log::setEnabled(true);
        Log::setCapture(false);
        Assets::clearCache();
    }

    // Each case of a table starts from a fresh boot.
    void freshCase() {
        if (reader) engine.world().destroy(&reader->gameObject());
        engine.frame(1.0f / 60.0f);
        TearDown();
        SetUp();
    }

    std::string docUrl() const { return "https://cdn.test/" + Application::packageId() + ".xml"; }

    XMLReader* boot() {
        GameObject* o = GameObject::create("RemoteConfig");
        reader = o->addComponent<XMLReader>();
        return reader;
    }
    // Frames until the reader and its picture chain are done.
    void settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.frame(1.0f / 60.0f);
            if (reader && reader->finished && !reader->chainRunning) return;
        }
    }
    // Boots with `body` as the document and runs the reader to its end.
    Ad_Configs& apply(const std::string& body) {
        web->script(docUrl(), {200, body});
        boot();
        settle();
        return *Ad_Configs::shipped();
    }

    Engine engine;
    ScriptedHttpClient* web = nullptr;
    std::shared_ptr<RemoteSettings> settings = std::make_shared<RemoteSettings>();
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    XMLReader* reader = nullptr;
    int setInitialAdIndex = 0, openMenuNow = 0, loadFirstScene = 0;
};

// The smallest document that applies in full.
inline const std::string kMinimalDoc =
    R"(<GameData><AdType RotationType="3" RotationRewardType="3"/></GameData>)";

}  // namespace vantage::game
