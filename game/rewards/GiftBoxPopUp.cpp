/*
 * Offers a gift of coins in return for a rewarded video. Open arms opened_ and brings the panel
 * in; the continue button asks for the video, whose callback lands in reward. That disarms the
 * flag, hides the panel, draws an amount from the ad configuration and passes it to
 * CoinsAddedPopUp.
 */
#include "game/rewards/GiftBoxPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdManager.h"
#include "game/ads/Ad_Configs.h"
#include "game/rewards/CoinsAddedPopUp.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<GiftBoxPopUp> GiftBoxPopUp::instance;

VANTAGE_REGISTER(GiftBoxPopUp, [](auto& t) {
    t.field("PopUp", &GiftBoxPopUp::PopUp);
    t.field("ContinueBtn", &GiftBoxPopUp::ContinueBtn);
    t.field("NoThanksBtn", &GiftBoxPopUp::NoThanksBtn);
    t.op("Open", &GiftBoxPopUp::Open);
    t.op("Close", &GiftBoxPopUp::Close);
    t.op("ContinueBtnClick", &GiftBoxPopUp::ContinueBtnClick);
    t.op("NoThanksBtnClick", &GiftBoxPopUp::NoThanksBtnClick);
})

void GiftBoxPopUp::awake() {
    instance = this;
    gameObject().setActive(false);
}

void GiftBoxPopUp::Open() {
    Log::error("----------- welcomegift open");
    gameObject().setActive(true);
    opened_ = true;
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0});
    if (GameObject* no = NoThanksBtn.get()) {
        // Stopping the old tween and restoring full scale keeps a showing cut short from leaving
        // the button part-grown.
        Tweens::get().stopTweens(*no);
        no->transform().setLocalScale({1, 1, 1});
        Tweens::get().scaleFrom(*no, {.x = 0,
                                      .y = 0,
                                      .time = 0.5f,
                                      .delay = 1.5f,
                                      .isLocal = true,
                                      .easeType = Ease::Spring,
                                      .ignoreTimeScale = true});
    }
}

void GiftBoxPopUp::Close() {
    gameObject().setActive(false);
}

void GiftBoxPopUp::NoThanksBtnClick() {
    Close();
}

void GiftBoxPopUp::ContinueBtnClick() {
    // The Ref is tested when the callback runs, because the pop-up may be gone by the time the
    // video ends.
    RewardServices::showRewarded([self = Ref<GiftBoxPopUp>(this)] {
        if (self) self->reward();
    });
}

int GiftBoxPopUp::DrawAmount(const std::vector<int>& list) {
    if (list.empty()) return -1;
    // Relies on range leaving out its upper bound: three entries give index 0, 1 or 2.
    return list[size_t(Random::range(0, int(list.size())))];
}

void GiftBoxPopUp::reward() {
    // One gift per showing, however many videos end.
    if (!opened_) return;
    opened_ = false;
    Log::info("------ GiftBox Watched video successfully");
    Close();
    AdManager* ads = AdManager::instance.get();
    // No ad manager and an empty list both come out as -1, so one test covers them; a drawn 0
    // still counts as a gift.
    const int amount = ads ? DrawAmount(ads->configs().GiftBoxCoinsList) : -1;
    if (amount < 0) {
        Log::info("gift box: no coin list, no gift");
        return;
    }
    if (CoinsAddedPopUp* coins = CoinsAddedPopUp::instance.get())
        coins->Open(amount, AdManager::RewardDescType::Gift);
}

}  // namespace vantage::game
