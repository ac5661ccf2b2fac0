#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/Prefab.h"
#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/Ad_Configs.h"
#include "game/ads/AdsRig.h"
#include "game/ads/CallbacksController.h"
#include "game/core/Upgradepage.h"
#include "game/rewards/DateController.h"
#include "game/ui/ToastHandler.h"
#include "tests/support/SceneLookup.h"

namespace vantage::game {

// The shipped pop-ups of a scene over the advert part of a boot: our house
// network (scripted), the facade, the ad manager (its menu already open) and
// the coin hook, and a toast to read. Buttons are pressed where they are on
// screen, as a finger would.
struct PopupsRig {
    explicit PopupsRig(AdNetworkScript script = {},
                       std::shared_ptr<MemoryPreferenceStore> store = nullptr,
                       bool firstRun = false, const std::string& collection = "Popups/MenuPopups")
        : ads(script, store) {
        ads.engine.services().provide<UrlOpener>(links);
        manager = ads.object->addComponent<AdManager>();
        manager->IsMenuLoaded = true;  // no menu scene to load here
        ads.object->addComponent<CallbacksController>();
        Upgradepage::Initializedata();
        // Past the first run unless asked: the welcome gift stays closed.
        if (!firstRun && !prefs().hasKey("WelcomeGiftShown")) prefs().setInt("WelcomeGiftShown", 1);
        DateController::arrivalsThisRun = 0;
        Input::get();
        EventSystem::get();
        GameObject* toast = GameObject::create("Toast");
        toast->setActive(false);
        toast->addComponent<ToastHandler>()->ToastTxt = toast->addComponent<Text>();
        toast->setActive(true);
        root = instantiate(collection, Vec3(0), Quat(1, 0, 0, 0));
        EXPECT_NE(root, nullptr) << collection;
        // The hub page's own pieces, on the same canvas here.
        if (GameObject* canvas = root ? root->child("Canvas") : nullptr)
            for (const char* hub : {"Popups/SocialBtnsController", "Popups/OtherGameController"})
                instantiate(hub, Vec3(0), Quat(1, 0, 0, 0), &canvas->transform());
        ads.startAds();
        Log::setEnabled(true);
    }

    GameObject* at(const std::string& path) const { return vantage::test::find(root, path); }
    bool shown(const std::string& path) const { return vantage::test::shown(root, path); }
    std::string textOf(const std::string& path) const {
        GameObject* g = at(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    std::string toast() const {
        ToastHandler* t = ToastHandler::Instance.get();
        return t && t->ToastTxt ? t->ToastTxt->text : std::string();
    }
    void step(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            Input::get().post(e);
        ads.engine.frame(1.0f / 60);
    }
    // A finger down and up on the element's centre, over two frames.
    void tap(const std::string& path) {
        GameObject* g = at(path);
        auto* r = g ? g->getComponent<RectTransform>() : nullptr;
        ASSERT_NE(r, nullptr) << path;
        const Vec2 p = r->screenCenter();
        step({InputEvent::fingerDown(1, p)});
        step({InputEvent::fingerUp(1, p)});
    }
    void runFor(float seconds) { ads.runFor(seconds); }
    // Lets a rewarded video that has just opened play to its end and closes it.
    void watchToTheEnd() {
        ASSERT_NE(ads.network->overlay(AdFormat::Rewarded), nullptr) << "no video opened";
        runFor(ads.network->script().videoSeconds + 0.2f);
        ads.network->closeFullScreen();
        step();
    }
    void closeVideoEarly() {
        ASSERT_NE(ads.network->overlay(AdFormat::Rewarded), nullptr) << "no video opened";
        runFor(1);
        ads.network->closeFullScreen();
        step();
    }
    static int coins() { return Upgradepage::CheckCash(); }
    PreferenceStore& prefs() { return *ads.prefs; }

    AdsRig ads;
    std::shared_ptr<RecordingUrlOpener> links = std::make_shared<RecordingUrlOpener>();
    AdManager* manager = nullptr;
    GameObject* root = nullptr;
};

}  // namespace vantage::game
