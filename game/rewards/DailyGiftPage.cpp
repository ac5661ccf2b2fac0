/*
 * Shows the daily bonus and pays it once per opening. Open() sets the amount, clears paid_ and
 * stores the day's stamp; both ways of claiming end in ClaimBtnClick(), which marks the page paid,
 * pays and closes it 1.5 s later.
 */
#include "game/rewards/DailyGiftPage.h"

#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"
#include "game/rewards/DateController.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<DailyGiftPage> DailyGiftPage::Instance;

VANTAGE_REGISTER(DailyGiftPage, [](auto& t) {
    t.field("PopUp", &DailyGiftPage::PopUp);
    t.field("ClaimDouble", &DailyGiftPage::ClaimDouble);
    t.field("Claim", &DailyGiftPage::Claim);
    t.field("CloseBtn", &DailyGiftPage::CloseBtn);
    t.field("RewardValueTxt", &DailyGiftPage::RewardValueTxt);
    t.field("CoinEffect", &DailyGiftPage::CoinEffect);
    t.op("Open", &DailyGiftPage::Open);
    t.op("ClaimBtnClick", &DailyGiftPage::ClaimBtnClick);
    t.op("ClaimVideoBtnClick", &DailyGiftPage::ClaimVideoBtnClick);
    t.op("Close", &DailyGiftPage::Close);
})

void DailyGiftPage::awake() {
    Instance = this;
    gameObject().setActive(false);
}

void DailyGiftPage::Open() {
    // A page reopened within 1.5 s of a claim would otherwise be shut by that claim's pending
    // close.
    cancelInvoke(&DailyGiftPage::Close);
    gameObject().setActive(true);
    PopupMotion::show(CoinEffect.get(), false);
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0}, 'x', -1000);
    AdManager* ads = AdManager::instance.get();
    CoinsCount = ads ? ads->DailyBonus : 1000;
    if (RewardValueTxt) RewardValueTxt->setText(std::to_string(CoinsCount));
    PopupMotion::growIn(ClaimDouble.get(), 0.5f, 0.6f);
    PopupMotion::growIn(Claim.get(), 0.5f, 0.8f);
    PopupMotion::growIn(CloseBtn.get(), 0.5f, 2.5f);
    paid_ = false;
    // Both branches store the present moment under the daily key; the static one works without a
    // DateController in the scene.
    if (DateController* dates = DateController::Instance.get())
        dates->SetDailyGiftLastTime();
    else
        DateController::StoreNow(DateController::kDailyKey);
}

void DailyGiftPage::ClaimBtnClick() {
    if (paid_) return;
    paid_ = true;
    PopupMotion::show(CoinEffect.get(), true);
    invoke(&DailyGiftPage::Close, 1.5f);
    RewardServices::payCoins(RewardServices::extraCoins() + CoinsCount);
}

void DailyGiftPage::ClaimVideoBtnClick() {
    if (paid_) return;
    const bool asked = RewardServices::showRewarded([self = Ref<DailyGiftPage>(this)] {
        if (self) self->reward();
    });
    // If no video could be requested, the tap still pays the plain amount.
    if (!asked) ClaimBtnClick();
}

void DailyGiftPage::reward() {
    if (paid_) return;
    // Doubled before the shared claim adds the extra coins, so a bonus of 1000 pays 2000 plus the
    // extra coins once.
    CoinsCount *= 2;
    ClaimBtnClick();
}

void DailyGiftPage::Close() {
    gameObject().setActive(false);
}

}  // namespace vantage::game
