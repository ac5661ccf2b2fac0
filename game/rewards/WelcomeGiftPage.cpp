/*
 * Runs a gift page that is offered once. OpenOnFirstRun checks and sets a stored flag before
 * opening the page, claimBtnClick hands the coins to the callbacks hook, and Close goes on to the
 * first scene through the ad manager. The claim button's interactable flag guards the payout: Open
 * sets it and the first click clears it.
 */
#include "game/rewards/WelcomeGiftPage.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/ads/CallbacksController.h"
#include "game/rewards/PopupMotion.h"

namespace vantage::game {

Ref<WelcomeGiftPage> WelcomeGiftPage::instance;

VANTAGE_REGISTER(WelcomeGiftPage, [](auto& t) {
    t.field("PopUp", &WelcomeGiftPage::PopUp);
    t.field("ClaimBtn", &WelcomeGiftPage::ClaimBtn);
    t.field("Desc", &WelcomeGiftPage::Desc);
    t.op("Open", &WelcomeGiftPage::Open);
    t.op("claimBtnClick", &WelcomeGiftPage::claimBtnClick);
    t.op("Close", &WelcomeGiftPage::Close);
})

void WelcomeGiftPage::awake() {
    instance = this;
    gameObject().setActive(false);
}

void WelcomeGiftPage::Open() {
    Log::error("----------- welcomegift open");
    gameObject().setActive(true);
    if (GameObject* claim = ClaimBtn.get())
        if (auto* button = claim->getComponent<Button>()) button->interactable = true;
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0});
}

bool WelcomeGiftPage::OpenOnFirstRun() {
    if (Prefs::getInt(kShownKey, 0) != 0) return false;
    // Set before the page opens, so later calls return false even if the gift was never claimed.
    Prefs::setInt(kShownKey, 1);
    Open();
    return true;
}

void WelcomeGiftPage::claimBtnClick() {
    GameObject* claim = ClaimBtn.get();
    Button* button = claim ? claim->getComponent<Button>() : nullptr;
    if (button && !button->interactable) return;
    // Cleared before the coins are added, so a second click returns at the check above and pays
    // nothing.
    if (button) button->interactable = false;
    AdManager* ads = AdManager::instance.get();
    if (CallbacksController* hook = CallbacksController::instance.get(); hook && ads)
        hook->AddCoins(ads->WelcomeGiftReward, AdManager::RewardDescType::WelcomeGift,
                       AdManager::RewardType::WelcomeGift);
    Close();
}

void WelcomeGiftPage::Close() {
    gameObject().setActive(false);
    // Runs with or without a claim; with no ad manager the page is only hidden.
    if (AdManager* ads = AdManager::instance.get()) ads->LoadFirstScene();
}

}  // namespace vantage::game
