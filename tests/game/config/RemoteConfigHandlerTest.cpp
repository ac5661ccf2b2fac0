#include <gtest/gtest.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RemoteSwitches.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "game/config/RemoteConfigHandler.h"

namespace vantage::game {
namespace {

constexpr const char* kUrl = "https://switches.test/game.json";

struct Boot {
    Engine engine;
    ScriptedHttpClient* web = nullptr;
    std::shared_ptr<MemoryPreferenceStore> prefs;
    RemoteConfigHandler* handler = nullptr;

    Boot(std::shared_ptr<MemoryPreferenceStore> store, ScriptedHttpClient::Answer answer,
         bool testMode = false)
        : prefs(std::move(store)) {
        auto client = std::make_shared<ScriptedHttpClient>();
        web = client.get();
        web->script(kUrl, std::move(answer));
        installHttpClient(engine, client);
        engine.services().provide<RemoteSwitches>(
            std::make_shared<RemoteSwitches>(*web, *prefs, kUrl));
        GameObject* o = GameObject::create("RemoteSwitches");
        o->setActive(false);
        handler = o->addComponent<RemoteConfigHandler>();
        for (bool* s : switches())
            *s = true;  // authored on
        handler->isTestMode = testMode;
        o->setActive(true);
        engine.runFrames(5);
    }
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
        ScriptedHttpClient::Answer answer;
        bool testMode;
        V expected;
        bool initialised;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot run(std::make_shared<MemoryPreferenceStore>(), c.answer, c.testMode);
        EXPECT_EQ(run.values(), c.expected);
        EXPECT_EQ(run.handler->isInitialized, c.initialised);
    }
}

TEST(RemoteSwitchesTest, InstallationIdIsMadeOnceAndIsAllThatIsSent) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    std::string first;
    {
        Boot run(prefs, {200, "{}"});
        ASSERT_EQ(run.web->requested(), std::vector<std::string>{kUrl});
        ASSERT_EQ(run.web->requestHeaders()[0].size(), 1u);
        EXPECT_EQ(run.web->requestHeaders()[0][0].name, RemoteSwitches::kIdHeader);
        first = run.web->requestHeaders()[0][0].value;
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(prefs->getString(RemoteSwitches::kIdKey), first);
    }
    {
        Boot again(prefs, {200, "{}"});
        ASSERT_EQ(again.web->requestHeaders().size(), 1u);
        EXPECT_EQ(again.web->requestHeaders()[0][0].value, first);
    }
    // A tampered id is replaced rather than sent.
    prefs->setString(RemoteSwitches::kIdKey, "x\r\nHost: evil");
    Boot tampered(prefs, {200, "{}"});
    ASSERT_EQ(tampered.web->requestHeaders().size(), 1u);
    EXPECT_NE(tampered.web->requestHeaders()[0][0].value, first);
    EXPECT_EQ(tampered.web->requestHeaders()[0][0].value.size(), 32u);
}

TEST(RemoteSwitchesTest, SecondHandlerRemovesItselfAndNoServiceKeepsTheAuthoredValues) {
    Engine engine;
    GameObject* a = GameObject::create("A");
    auto* first = a->addComponent<RemoteConfigHandler>();
    GameObject* b = GameObject::create("B");
    b->addComponent<RemoteConfigHandler>();
    EXPECT_TRUE(b->destroyed());
    engine.runFrames(2);
    EXPECT_EQ(RemoteConfigHandler::Instance.get(), first);
    EXPECT_FALSE(first->isInitialized);
}

}  // namespace
}  // namespace vantage::game
