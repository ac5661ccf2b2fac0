/*
 * Turns hours away into coins that can be claimed once per showing, plain or doubled. Open works
 * out the amount, clears paid_ and has the time of this showing recorded; both claim routes end in
 * ClaimBtnClick, which sets paid_, pays and closes the page after a delay.
 */
#include "game/rewards/OfflineEarningsPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"
#include "game/rewards/DateController.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<OfflineEarningsPage> OfflineEarningsPage::Instance;

VANTAGE_REGISTER(OfflineEarningsPage, [](auto& t) {
    t.field("PopUp", &OfflineEarningsPage::PopUp);
    t.field("ClaimDouble", &OfflineEarningsPage::ClaimDouble);
    t.field("Claim", &OfflineEarningsPage::Claim);
    t.field("CoinsTxt", &OfflineEarningsPage::CoinsTxt);
    t.field("CoinsBlastEffect", &OfflineEarningsPage::CoinsBlastEffect);
    t.op("ClaimBtnClick", &OfflineEarningsPage::ClaimBtnClick);
    t.op("Claim_DoubleClick", &OfflineEarningsPage::Claim_DoubleClick);
    t.op("Close", &OfflineEarningsPage::Close);
})

void OfflineEarningsPage::awake() {
    Instance = this;
    gameObject().setActive(false);
}

int OfflineEarningsPage::EarningsFor(double hours, int perHour) {
    if (!(hours > 0)) return 0;  // also NaN
    // The cap is applied before the conversion to int, which could not hold a huge double. At 200
    // per hour, 3.9 hours give 600 and 12 hours give 1000.
    const double whole = std::min(std::trunc(hours), double(kMaxHours));
    return int(whole) * perHour;
}

void OfflineEarningsPage::Open(double Hours) {
    Log::info("Hours=", Hours);
    // A delayed Close left from an earlier claim would otherwise hide the page just opened.
    cancelInvoke(&OfflineEarningsPage::Close);
    gameObject().setActive(true);
    AdManager* ads = AdManager::instance.get();
    offlineEarningcount = EarningsFor(Hours, ads ? ads->OfflineBonus_Hour : 200);
    if (CoinsTxt) CoinsTxt->setText(std::to_string(offlineEarningcount));
    PopupMotion::show(CoinsBlastEffect.get(), false);
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0}, 'x', -1000);
    PopupMotion::growIn(ClaimDouble.get(), 0.5f, 0.4f);
    PopupMotion::growIn(Claim.get(), 0.5f, 0.6f);
    // Claims count from here on; the flag starts out true, so nothing is paid before the first
    // Open.
    paid_ = false;
    if (DateController* dates = DateController::Instance.get())
        dates->SetOfflineEarningLastTime();
    else
        DateController::StoreNow(DateController::kOfflineKey);
}

void OfflineEarningsPage::ClaimBtnClick() {
    if (paid_) return;
    paid_ = true;
    PopupMotion::show(CoinsBlastEffect.get(), true);
    invoke(&OfflineEarningsPage::Close, 1.5f);
    // The extra coins are added after any doubling: 600 earned with 50 extra pays 650, or 1250
    // after the video.
    RewardServices::payCoins(RewardServices::extraCoins() + offlineEarningcount);
}

void OfflineEarningsPage::Claim_DoubleClick() {
    if (paid_) return;
    const bool asked = RewardServices::showRewarded([self = Ref<OfflineEarningsPage>(this)] {
        if (self) self->reward();
    });
    // With no video to ask for, the player still gets the plain amount.
    if (!asked) ClaimBtnClick();
}

void OfflineEarningsPage::reward() {
    // The plain claim may have been pressed while the video was pending.
    if (paid_) return;
    offlineEarningcount *= 2;
    ClaimBtnClick();
}

void OfflineEarningsPage::Close() {
    gameObject().setActive(false);
}

}  // namespace vantage::game
