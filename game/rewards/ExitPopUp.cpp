/*
 * Opens and closes the leave panel on the back key and holds game time at zero meanwhile.
 * isNativeExtiOpened decides whether a press opens or closes, and update() relies on the hub state
 * that lateUpdate() saved in the frame before. Both buttons and a second press set the time scale
 * back to 1.
 */
#include "game/rewards/ExitPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/AdManager.h"
#include "game/ads/Ad_Configs.h"
#include "game/menus/Menupage.h"

namespace vantage::game {

Ref<ExitPopUp> ExitPopUp::instance;

VANTAGE_REGISTER(ExitPopUp, [](auto& t) {
    t.field("PopUp_NoAd", &ExitPopUp::PopUp_NoAd);
    t.op("YesClick", &ExitPopUp::YesClick);
    t.op("NoClick", &ExitPopUp::NoClick);
    t.op("ExitAdClick", &ExitPopUp::ExitAdClick);
})

void ExitPopUp::awake() {
    instance = this;
    if (GameObject* panel = PopUp_NoAd.get()) panel->setActive(false);
}

void ExitPopUp::lateUpdate() {
    // A scene without a Menupage counts as the hub, so the back key can open the panel there too.
    hubWasShown_ = !Menupage::Obj || !Menupage::Anypageopen();
}

void ExitPopUp::update() {
    if (!Input::get().backKeyDown()) return;
    // An open panel can be closed by the key whatever page is showing; only opening depends on the
    // hub.
    if (!isNativeExtiOpened && !hubWasShown_) return;
    GameObject* panel = PopUp_NoAd.get();
    if (panel) panel->setActive(false);
    if (isNativeExtiOpened) {
        isNativeExtiOpened = false;
        Time::setTimeScale(1);
        return;
    }
    if (panel) {
        panel->transform().setLocalPosition({0, 0, 0});
        panel->setActive(true);
    }
    Time::setTimeScale(0);
    isNativeExtiOpened = true;
}

void ExitPopUp::NoClick() {
    if (GameObject* panel = PopUp_NoAd.get()) panel->setActive(false);
    isNativeExtiOpened = false;
    Time::setTimeScale(1);
}

void ExitPopUp::YesClick() {
    // The desktop has no task to move to the back: the game simply ends.
    Time::setTimeScale(1);
    Application::quit();
}

void ExitPopUp::ExitAdClick() {
    AdManager* ads = AdManager::instance.get();
    if (!ads) return;
    const std::string& link = ads->configs().ExitAdLinkTo;
    if (link.empty()) return;
    Log::info("ExitadLink=", link);
    UrlOpener::get().open(link);
}

}  // namespace vantage::game
