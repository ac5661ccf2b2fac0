/*
 * Lets the player pass on a text with the game's name and store link. Open slides the panel in
 * with a late close button; ShareClick stores a mark, informs the ad manager, tries the share
 * service, reports the result by toast and closes.
 */
#include "game/rewards/SharePage.h"

#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ShareService.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RatePage.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<SharePage> SharePage::instance;

VANTAGE_REGISTER(SharePage, [](auto& t) {
    t.field("PopUp", &SharePage::PopUp);
    t.field("CloseBtn", &SharePage::CloseBtn);
    t.field("Desc", &SharePage::Desc);
    t.op("Open", &SharePage::Open);
    t.op("Close", &SharePage::Close);
    t.op("ShareClick", &SharePage::ShareClick);
})

void SharePage::awake() {
    instance = this;
    gameObject().setActive(false);
}

std::string SharePage::ShareText() {
    // The link comes from RatePage, so sharing and rating lead to the same listing.
    return "I am playing " + Application::displayName() + ", get it here: " + RatePage::StoreLink();
}

void SharePage::Open() {
    gameObject().setActive(true);
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0});
    PopupMotion::growIn(CloseBtn.get(), 0.5f, 2.5f);
}

void SharePage::Close() {
    gameObject().setActive(false);
}

void SharePage::ShareClick() {
    // Records the click, not the outcome, since it is stored before sharing is tried.
    Prefs::setString("IsFBShared", "true");
    if (AdManager* ads = AdManager::instance.get()) ads->FacebookShare(0);
    if (ShareService::get().share(ShareText()))
        RewardServices::toast("Link copied, paste it anywhere to share");
    else
        RewardServices::toast("Sharing is not available here");
    Close();
}

}  // namespace vantage::game
