/*
 * Shows a coin amount and pays it out on a claim. Open() stores the amount and clears paid_;
 * ClaimBtnClick() and reward() both test that flag and set it before paying, so a second tap or a
 * late video reward adds nothing.
 */
#include "game/rewards/CoinsAddedPopUp.h"

#include "engine/core/Registry.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<CoinsAddedPopUp> CoinsAddedPopUp::instance;

VANTAGE_REGISTER(CoinsAddedPopUp, [](auto& t) {
    t.field("PopUp", &CoinsAddedPopUp::PopUp);
    t.field("ClaimBtn", &CoinsAddedPopUp::ClaimBtn);
    t.field("Claim2XBtn", &CoinsAddedPopUp::Claim2XBtn);
    t.field("Desc", &CoinsAddedPopUp::Desc);
    t.field("RewardDesc", &CoinsAddedPopUp::RewardDesc);
    t.op("Close", &CoinsAddedPopUp::Close);
    t.op("ClaimBtnClick", &CoinsAddedPopUp::ClaimBtnClick);
    t.op("Claim2XBtnClick", &CoinsAddedPopUp::Claim2XBtnClick);
})

void CoinsAddedPopUp::awake() {
    instance = this;
    gameObject().setActive(false);
}

const char* CoinsAddedPopUp::DescFor(AdManager::RewardDescType rewardType) {
    using R = AdManager::RewardDescType;
    switch (rewardType) {
        case R::WatchVideo:
            return "Thank you for Watching!";
        case R::Sharing:
            return "Thank you for Sharing!";
        case R::Rating:
            return "Thank you for Rating!";
        case R::Notification:
            return "";
        case R::Gift:
            return "Claim your gift.";
        case R::Other:
            return "";
        default:
            return nullptr;
    }
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
    gotCoins = Coins;
    paid_ = false;
    // A close still pending from an earlier doubled claim would otherwise shut the newly opened
    // pop-up.
    cancelInvoke(&CoinsAddedPopUp::Close);
    gameObject().setActive(true);
    if (const char* line = DescFor(rewardType); line && Desc) Desc->setText(line);
    if (RewardDesc) RewardDesc->setText(std::to_string(Coins));
    PopupMotion::slideIn(PopUp.get(), {0, -20, 0});
    PopupMotion::growIn(Claim2XBtn.get(), 0.5f, 0.4f);
    PopupMotion::growIn(ClaimBtn.get(), 0.5f, 2.5f);
}

void CoinsAddedPopUp::Close() {
    gameObject().setActive(false);
}

void CoinsAddedPopUp::ClaimBtnClick() {
    if (paid_) return;
    paid_ = true;
    RewardServices::payCoins(RewardServices::extraCoins() + gotCoins);
    Close();
}

void CoinsAddedPopUp::Claim2XBtnClick() {
    if (paid_) return;
    // The callback may run after the pop-up is gone, so it holds a Ref and tests it. Since paid_
    // is not set yet, the plain claim stays possible until the reward arrives.
    RewardServices::showRewarded([self = Ref<CoinsAddedPopUp>(this)] {
        if (self) self->reward();
    });
}

void CoinsAddedPopUp::reward() {
    if (paid_) return;
    paid_ = true;
    // Only the shown amount is doubled: 50 coins with 10 extra pay 110, not 120.
    RewardServices::payCoins(RewardServices::extraCoins() + 2 * gotCoins);
    invoke(&CoinsAddedPopUp::Close, 0.5f);
}

}  // namespace vantage::game
