/*
 * Checks how fetched JSON keys override the advert switches authored on the handler, and which id
 * goes out with the request. Boot does the whole round trip in its constructor: it scripts the
 * server's answer, provides the switch service, activates the handler and runs frames until the
 * fetch is over, so a test only reads the results. The preference store is passed in from outside,
 * which lets a test carry it from one boot to the next. The last test uses an engine without the
 * service.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RemoteSwitches.h"
#include "game/config/RemoteConfigHandler.h"
#include "support/ScriptServer.h"

namespace vantage::game {
namespace {

using Answer = test::ScriptServer::Answer;

// A boot with the switch source, fetching from a loopback server until the
// answer has been read.
struct Boot {
    Engine engine;
    test::ScriptServer& web;
    std::shared_ptr<MemoryPreferenceStore> prefs;
    RemoteConfigHandler* handler = nullptr;

    Boot(test::ScriptServer& server, std::shared_ptr<MemoryPreferenceStore> store, Answer answer,
         bool testMode = false)
        : web(server), prefs(std::move(store)) {
        // Forgets the answers and requests of an earlier boot on the same server, so the recorded
        // requests and headers are those of this boot alone.
        web.clear();
        web.script("/game.json", std::move(answer));
        auto client = std::make_shared<CurlHttpClient>();
        auto service = std::make_shared<RemoteSwitches>(*client, *prefs, web.url("/game.json"));
        installHttpClient(engine, client);
        engine.services().provide<RemoteSwitches>(service);
        GameObject* o = GameObject::create("RemoteSwitches");
        // The handler must not start before its switches and test mode are set below, and the
        // service has to be provided by then too.
        o->setActive(false);
        handler = o->addComponent<RemoteConfigHandler>();
        // With every switch on beforehand, a false in the results can only have come from the
        // fetched answer.
        for (bool* s : switches())
            *s = true;  // authored on
        handler->isTestMode = testMode;
        o->setActive(true);
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (service->fetching() && std::chrono::steady_clock::now() < guard) {
            engine.frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the fetch has ended lets the handler take over the answer before a
        // test looks at it.
        engine.frame(1.0f / 60.0f);
    }
    // The order here must match values() and the expected arrays of the tests: banner,
    // interstitial, rewarded, rewarded interstitial, app open, MREC.
    std::array<bool*, 6> switches() const {
        return {&handler->BannerAd,   &handler->InterstitialAd,
                &handler->RewardedAd, &handler->RewardedInterstitialAd,
                &handler->AppOpenAd,  &handler->MRECAd};
    }
    std::array<bool, 6> values() const {
        return {handler->CanShowBannerAd(),   handler->CanShowInterstitialAd(),
                handler->CanShowRewardedAd(), handler->CanShowRewardedInterstitialAd(),
                handler->CanShowAppOpenAd(),  handler->CanShowMRECAd()};
    }
};

TEST(RemoteSwitchesTest, FetchedKeysReplaceTheAuthoredSwitches) {
    using V = std::array<bool, 6>;
    struct Case {
        const char* name;
        Answer answer;
        bool testMode;
        V expected;
        bool initialised;
    };
    // The handler counts as initialised once a JSON object has arrived, even if no switch changed
    // because of test mode or wrong types. An array, other text or a failed fetch leaves it
    // uninitialised. Only a real JSON boolean overrides a switch; the string false, 0 and null are
    // passed over.
    const Case cases[] = {
        {"missing keys keep their values",
         {200, R"({"BannerAd": false, "RewardedAd": true})"},
         false,
         V{false, true, true, true, true, true},
         true},
        {"false key turns it off",
         {200, R"({"MrecAd": false, "AppOpenAd": false})"},
         false,
         V{true, true, true, true, false, false},
         true},
        {"the key is MrecAd, not MRECAd",
         {200, R"({"MRECAd": false})"},
         false,
         V{true, true, true, true, true, true},
         true},
        {"test mode keeps every value",
         {200, R"({"BannerAd": false, "MrecAd": false})"},
         true,
         V{true, true, true, true, true, true},
         true},
        {"wrong types count as missing",
         {200, R"({"BannerAd": "false", "InterstitialAd": 0, "RewardedAd": null})"},
         false,
         V{true, true, true, true, true, true},
         true},
        {"not an object",
         {200, R"([false, false])"},
         false,
         V{true, true, true, true, true, true},
         false},
        {"not JSON", {200, "<html>"}, false, V{true, true, true, true, true, true}, false},
        {"fetch fails", {503, ""}, false, V{true, true, true, true, true, true}, false},
    };
    test::ScriptServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot run(server, std::make_shared<MemoryPreferenceStore>(), c.answer, c.testMode);
        EXPECT_EQ(run.values(), c.expected);
        EXPECT_EQ(run.handler->isInitialized, c.initialised);
    }
}

TEST(RemoteSwitchesTest, InstallationIdIsMadeOnceAndIsAllThatIsSent) {
    test::ScriptServer server;
    // Asked for once, this holds for all three boots, although each of them clears the server.
    server.recordHeader(RemoteSwitches::kIdHeader);
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    std::string first;
    {
        // The scope ends this boot and its engine before the next one begins. Only the server and
        // the preference store live on, so an id seen again must have come from the store.
        Boot run(server, prefs, {200, "{}"});
        ASSERT_EQ(server.requested(), std::vector<std::string>{server.url("/game.json")});
        first = server.headers()[0];
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(prefs->getString(RemoteSwitches::kIdKey), first);
    }
    {
        Boot again(server, prefs, {200, "{}"});
        ASSERT_EQ(server.headers().size(), 1u);
        EXPECT_EQ(server.headers()[0], first);
    }
    // A tampered id is replaced rather than sent.
    prefs->setString(RemoteSwitches::kIdKey, "x\r\nHost: evil");
    Boot tampered(server, prefs, {200, "{}"});
    ASSERT_EQ(server.headers().size(), 1u);
    // The stored text has a line break in it and is not sent. A new id of the usual 32 characters
    // takes its place, and the first one does not come back.
    EXPECT_NE(server.headers()[0], first);
    EXPECT_EQ(server.headers()[0].size(), 32u);
}

TEST(RemoteSwitchesTest, SecondHandlerRemovesItselfAndNoServiceKeepsTheAuthoredValues) {
    Engine engine;
    GameObject* a = GameObject::create("A");
    auto* first = a->addComponent<RemoteConfigHandler>();
    GameObject* b = GameObject::create("B");
    b->addComponent<RemoteConfigHandler>();
    // The second handler marks its object as destroyed while it is being added, before any frame
    // has run.
    EXPECT_TRUE(b->destroyed());
    engine.runFrames(2);
    EXPECT_EQ(RemoteConfigHandler::Instance.get(), first);
    // No switch service was provided to this engine, so nothing is fetched and the handler stays
    // uninitialised.
    EXPECT_FALSE(first->isInitialized);
}

}  // namespace
}  // namespace vantage::game
