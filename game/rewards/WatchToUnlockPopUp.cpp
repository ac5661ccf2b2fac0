/*
 * Offers a locked weapon for a rewarded video and congratulates the player once it is unlocked.
 * Open picks the next locked entry, shows its model and sets offerOpen_; the video's callback runs
 * reward, which stores the unlock, sets IsShowUnlockedPop and calls Open again for the
 * congratulations. SelectedUpgradeIndex carries the choice through these steps. It is a position
 * in UnlockUpgradeIndexs, while that list holds the weapon numbers used for storage.
 */
#include "game/rewards/WatchToUnlockPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdManager.h"
#include "game/core/Upgradepage.h"
#include "game/rewards/PopupMotion.h"
#include "game/rewards/RewardServices.h"

namespace vantage::game {

Ref<WatchToUnlockPopUp> WatchToUnlockPopUp::instance;

VANTAGE_REGISTER(WatchToUnlockPopUp, [](auto& t) {
    t.field("PopUp", &WatchToUnlockPopUp::PopUp);
    t.field("NoThanksBtn", &WatchToUnlockPopUp::NoThanksBtn);
    t.field("WatchTounlockPop", &WatchToUnlockPopUp::WatchTounlockPop);
    t.field("CongratulationsPop", &WatchToUnlockPopUp::CongratulationsPop);
    t.field("ModelStage", &WatchToUnlockPopUp::ModelStage);
    t.field("AllUpgrades", &WatchToUnlockPopUp::AllUpgrades);
    t.field("UnlockUpgradeIndexs", &WatchToUnlockPopUp::UnlockUpgradeIndexs);
    t.op("Open", &WatchToUnlockPopUp::Open);
    t.op("Close", &WatchToUnlockPopUp::Close);
    t.op("WatchToUnlockBtnClick", &WatchToUnlockPopUp::WatchToUnlockBtnClick);
    t.op("ContinueBtnClick", &WatchToUnlockPopUp::ContinueBtnClick);
    t.op("FadeIn", &WatchToUnlockPopUp::FadeIn);
})

namespace {

std::string keyOf(int weapon) {
    return "Sportbike_" + std::to_string(weapon);
}

Graphic* labelOf(GameObject* button) {
    // The label is looked for on the button's first child; callers must expect null.
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().child(0)->gameObject().getComponent<Graphic>();
}

}  // namespace

void WatchToUnlockPopUp::awake() {
    instance = this;
    IsShowUnlockedPop = false;
    gameObject().setActive(false);
}

bool WatchToUnlockPopUp::IsUnlocked(int weapon) {
    // Either record is enough: the weapon's own key, or a '1' at its place in the owned text. With
    // "101", weapons 0 and 2 are owned, and weapon 5 lies past the end and counts as locked unless
    // its key is set.
    if (Prefs::getInt(keyOf(weapon), 0) != 0) return true;
    const std::string owned = Prefs::getString(Upgradepage::Gunsunlocked);
    return weapon >= 0 && size_t(weapon) < owned.size() && owned[size_t(weapon)] == '1';
}

bool WatchToUnlockPopUp::IsAllUpgradesUnLocked() const {
    // An empty list would count as all unlocked, which is why Open tests for it separately.
    for (int w : UnlockUpgradeIndexs)
        if (!IsUnlocked(w)) return false;
    return true;
}

// Returns a position in the list, not a weapon number, and needs a list that is not empty. The
// position is stored, so the next offer starts one further on.
int WatchToUnlockPopUp::GetLockedUpgradeIndex() {
    const int n = int(UnlockUpgradeIndexs.size());
    int p = Prefs::getInt("CurrentUpgradeIndex", -1);
    // Bounded by one pass, should every rifle be owned after all.
    for (int tries = 0; tries <= n; ++tries) {
        // Steps on and wraps: with three entries, a stored 0 leads to 1, while 2 and the unset -1
        // both lead to 0.
        p = (p + 1 < n && p + 1 >= 0) ? p + 1 : 0;
        Prefs::setInt("CurrentUpgradeIndex", p);
        if (!IsUnlocked(UnlockUpgradeIndexs[size_t(p)])) return p;
    }
    return p;
}

void WatchToUnlockPopUp::Open() {
    // When the last weapon has just been unlocked nothing is left to offer, yet the page must
    // still open to congratulate; the flag lets it through.
    if (UnlockUpgradeIndexs.empty() || (IsAllUpgradesUnLocked() && !IsShowUnlockedPop)) return;
    gameObject().setActive(true);
    PopupMotion::show(WatchTounlockPop.get(), false);
    PopupMotion::show(CongratulationsPop.get(), false);
    // Hiding every model first keeps the one from the previous offer from standing beside the new
    // one.
    for (const auto& model : AllUpgrades)
        PopupMotion::show(model.get(), false);
    if (IsShowUnlockedPop) {
        Log::info("-- watch to unlock success selectedgun=", SelectedUpgradeIndex);
        Prefs::setInt("UpgradeSingleItemWatch", 1);
        PopupMotion::show(CongratulationsPop.get(), true);
        offerOpen_ = false;
        ShowUpgrade();
    } else {
        PopupMotion::show(WatchTounlockPop.get(), true);
        SelectedUpgradeIndex = GetLockedUpgradeIndex();
        offerOpen_ = true;
        ShowUpgrade();
        if (GameObject* no = NoThanksBtn.get()) {
            Tweens::get().stopTweens(*no);
            Tweens::get().scaleFrom(*no, {.x = 0,
                                          .y = 0,
                                          .time = 0.5f,
                                          .delay = 0.5f,
                                          .isLocal = true,
                                          .easeType = Ease::Spring,
                                          .ignoreTimeScale = true});
        }
    }
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0});
    if (Graphic* label = labelOf(NoThanksBtn.get())) {
        // The label starts transparent, and FadeIn begins two seconds later. Cancelling first
        // stops a call left from an earlier Open from starting the fade too soon.
        Color c = label->color;
        c.a = 0;
        label->color = c;
        cancelInvoke(&WatchToUnlockPopUp::FadeIn);
        invoke(&WatchToUnlockPopUp::FadeIn, 2.0f);
    }
}

void WatchToUnlockPopUp::FadeIn() {
    Graphic* label = labelOf(NoThanksBtn.get());
    if (!label) return;
    Tweens::get().valueTo(gameObject(), {.time = 2.0f,
                                         .from = 0,
                                         .to = 1,
                                         .ignoreTimeScale = true,
                                         .onUpdateFn = [target = Ref<Graphic>(label)](float a) {
                                             // The label may be gone while the tween still runs.
                                             if (!target) return;
                                             // Only the alpha changes; the colour is read back
                                             // each time so that its tint survives.
                                             Color c = target->color;
                                             c.a = a;
                                             target->color = c;
                                         }});
}

void WatchToUnlockPopUp::ShowUpgrade() {
    Log::info("--- SelectedGunIndex=", SelectedUpgradeIndex);
    showStage(true);
    // Models are matched to the offer by position, so AllUpgrades must follow the order of
    // UnlockUpgradeIndexs. A position without a model shows just the stage.
    if (SelectedUpgradeIndex >= 0 && size_t(SelectedUpgradeIndex) < AllUpgrades.size())
        PopupMotion::show(AllUpgrades[size_t(SelectedUpgradeIndex)].get(), true);
}

void WatchToUnlockPopUp::showStage(bool on) {
    if (AdManager* ads = AdManager::instance.get())
        PopupMotion::show(ads->Upgrades_N_Camera.get(), on);
    PopupMotion::show(ModelStage.get(), on);
}

void WatchToUnlockPopUp::Close() {
    showStage(false);
    // A video that ends after the page was closed finds no open offer and unlocks nothing.
    offerOpen_ = false;
    gameObject().setActive(false);
}

void WatchToUnlockPopUp::ContinueBtnClick() {
    Close();
}

void WatchToUnlockPopUp::WatchToUnlockBtnClick() {
    Log::info("---- MenuWatchVideo Click");
    RewardServices::showRewarded([self = Ref<WatchToUnlockPopUp>(this)] {
        if (self) self->reward();
    });
}

void WatchToUnlockPopUp::reward() {
    // One rifle per offer, however many videos end.
    if (!offerOpen_) return;
    offerOpen_ = false;
    // Turns the chosen position into the weapon number that both ownership records use.
    const int weapon = UnlockUpgradeIndexs[size_t(SelectedUpgradeIndex)];
    {
        // Owned on the weapon page too, with the text buying writes.
        const Prefs::Batch unlock;
        Prefs::setInt(keyOf(weapon), 1);
        Upgradepage::Unlockbikenow(weapon);
    }
    // Must be set before Open, which then takes the congratulations branch and leaves
    // SelectedUpgradeIndex alone, so the weapon just won is the one shown.
    IsShowUnlockedPop = true;
    Open();
}

}  // namespace vantage::game
