/*
 * Boots the game's ad and settings components over a real HTTP client, once per misbehaving or
 * good loopback server, and notes the game time at which scene 1 loads. Each case builds a fresh
 * rig, registers the server's addresses before adding the components that use them, then runs
 * real-time frames until the reader has finished and the menu is open.
 */
#include <chrono>
#include <thread>

#include "AdsRig.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/RemoteSettings.h"
#include "game/ads/AdManager.h"
#include "game/config/XMLReader.h"
#include "support/LoopbackServer.h"

namespace vantage::game {
namespace {

using namespace std::chrono_literals;

constexpr long kTotalTimeoutMs = 1500;

// The whole boot against servers that misbehave: the manager's own
// three-second fallback opens the menu whatever the server does, with the
// frame loop running in real time as the game's does.
TEST(MenuTimingTest, NoServerDelaysTheMenuPastTheFallback) {
    test::HttpServer http;
    auto& stopping = http.stopping;
    http.server.Get(R"(/drip/.*)", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/xml", [&stopping](size_t, httplib::DataSink& sink) {
            // Waits one second in 100 ms slices, so that a stopping server is noticed within about
            // a slice.
            for (int i = 0; i < 10 && !stopping; ++i)
                std::this_thread::sleep_for(100ms);
            return !stopping && sink.write("<", 1);
        });
    });
    http.server.Get(R"(/good/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"(<GameData><AdType RotationType="1" RotationRewardType="1"/></GameData>)",
                        "text/xml");
    });
    http.start();
    test::RawServer silent(test::RawServer::Mode::Silent);
    test::RawServer reset(test::RawServer::Mode::Reset);
    struct Case {
        const char* name;
        std::string base;
        // The slow cases allow half a second beyond the three-second fallback. A value under 3
        // also marks the case whose document must load.
        double latestMenu;  // game seconds
    };
    const Case cases[] = {
        {"never answers", silent.url("/"), 3.5},
        {"a byte a second", http.url("/drip/"), 3.5},
        {"resets the connection", reset.url("/"), 3.5},
        {"a good document", http.url("/good/"), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig;
        installHttpClient(rig.engine, std::make_shared<CurlHttpClient>());
        auto settings = std::make_shared<RemoteSettings>();
        settings->configUrl = c.base;
        settings->locationUrl = c.base;
        rig.engine.services().provide<RemoteSettings>(settings);
        GameObject* remote = GameObject::create("RemoteConfig");
        remote->setKeepAlive(true);
        auto* reader = remote->addComponent<XMLReader>();
        reader->requestLimits.connectTimeoutMs = 1000;
        reader->requestLimits.totalTimeoutMs = kTotalTimeoutMs;
        rig.object->addComponent<AdManager>();
        double menuAt = -1;
        const uint64_t listener =
            SceneManager::get().addSceneLoadedListener([&menuAt](int index, const std::string&) {
                if (index == 1 && menuAt < 0) menuAt = Time::time();
            });
        int frames = 0;
        auto last = std::chrono::steady_clock::now();
        const auto guard = last + 20s;
        // Either event may come first, so both are awaited; the 20 s of wall time only ends a
        // hang.
        while (std::chrono::steady_clock::now() < guard && (!reader->finished || menuAt < 0)) {
            std::this_thread::sleep_for(10ms);
            const auto now = std::chrono::steady_clock::now();
            rig.engine.frame(std::chrono::duration<float>(now - last).count());
            last = now;
            ++frames;
        }
        // The listener holds a reference to this pass's menuAt, so it must go before the pass
        // ends, and before the ASSERT below can return.
        SceneManager::get().removeSceneLoadedListener(listener);
        ASSERT_GE(menuAt, 0) << "the menu never opened";
        EXPECT_LE(menuAt, c.latestMenu);
        EXPECT_LE(menuAt, 3.0 + kTotalTimeoutMs / 1000.0);
        // A coarse floor: 3 s of game time asks for at least int(8.8) = 8 frames.
        EXPECT_GE(frames, int(Time::time() / 0.34)) << "frames went on meanwhile";
        EXPECT_EQ(reader->IsXmlDataLoaded, c.latestMenu < 3);
    }
}

}  // namespace
}  // namespace vantage::game
