/*
 * Keeps a rate button usable until the stored IsRated mark says "true". start reads the mark and
 * attaches the click, while a RatePage listener, held between onEnable and onDisable, switches the
 * button off as soon as the page reports.
 */
#include "game/rewards/RateBtnHandler.h"

#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RatePage.h"

namespace vantage::game {

VANTAGE_REGISTER(RateBtnHandler, [](auto& t) { t.op("Click", &RateBtnHandler::Click); })

void RateBtnHandler::setLive(bool live) {
    if (auto* button = gameObject().getComponent<Button>()) button->interactable = live;
}

void RateBtnHandler::start() {
    setLive(Prefs::getString("IsRated", "false") != "true");
    PopupMotion::onClick(gameObject(), [self = Ref<RateBtnHandler>(this)] {
        if (self) self->Click();
    });
}

void RateBtnHandler::onEnable() {
    token_ = RatePage::listen([self = Ref<RateBtnHandler>(this)] {
        if (self) self->setLive(false);
    });
}

void RateBtnHandler::onDisable() {
    RatePage::unlisten(token_);
}

void RateBtnHandler::Click() {
    // The mark is read again because Click is also a registered operation and can run without the
    // button's interactable check.
    if (Prefs::getString("IsRated", "false") == "true") return;
    if (AdManager* ads = AdManager::instance.get())
        ads->ShowRatePopUp();
    else if (RatePage* page = RatePage::instance.get())
        page->Open();
}

}  // namespace vantage::game
