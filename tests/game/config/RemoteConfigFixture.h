#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RemoteSettings.h"
#include "game/ads/Ad_Configs.h"
#include "game/config/XMLReader.h"
#include "support/ScriptServer.h"

namespace vantage::game {

// A boot with the reader, a loopback server with scripted answers and a
// stand-in for the ad manager that counts what the reader asks of it.
class RemoteConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::clearCache();
        Log::setEnabled(true);
        Log::setCapture(true);
        Log::takeCaptured();
        web.clear();
        installHttpClient(engine, std::make_shared<CurlHttpClient>());
        settings->configUrl = web.url("/");
        settings->locationUrl.clear();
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

    std::string docUrl() const { return web.url("/" + Application::packageId() + ".xml"); }
    // Scripts the answer to a full address of the server.
    void script(const std::string& url, test::ScriptServer::Answer answer) {
        web.script(url.substr(web.url("").size()), std::move(answer));
    }

    XMLReader* boot() {
        GameObject* o = GameObject::create("RemoteConfig");
        reader = o->addComponent<XMLReader>();
        return reader;
    }
    // Frames until the reader and its picture chain are done; the guard only
    // keeps a broken reader from hanging the suite.
    void settle() {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < guard) {
            engine.frame(1.0f / 60.0f);
            if (reader && reader->finished && !reader->chainRunning) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Boots with `body` as the document and runs the reader to its end.
    Ad_Configs& apply(const std::string& body) {
        script(docUrl(), {200, body, "text/xml"});
        boot();
        settle();
        return *Ad_Configs::shipped();
    }

    test::ScriptServer web;
    Engine engine;
    std::shared_ptr<RemoteSettings> settings = std::make_shared<RemoteSettings>();
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    XMLReader* reader = nullptr;
    int setInitialAdIndex = 0, openMenuNow = 0, loadFirstScene = 0;
};

// The smallest document that applies in full.
inline const std::string kMinimalDoc =
    R"(<GameData><AdType RotationType="3" RotationRewardType="3"/></GameData>)";

}  // namespace vantage::game
