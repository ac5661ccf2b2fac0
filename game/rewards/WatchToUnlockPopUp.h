#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Offers one locked rifle for a rewarded video, in turn from its list, with
// the rifle's model on a stage. A rifle won here is owned at once, as bought.
class WatchToUnlockPopUp : public Component {
    VANTAGE_COMPONENT(WatchToUnlockPopUp)
public:
    static Ref<WatchToUnlockPopUp> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> NoThanksBtn;
    Ref<GameObject> WatchTounlockPop;
    Ref<GameObject> CongratulationsPop;
    // The stage the models stand on, when the ad manager has none of its own.
    Ref<GameObject> ModelStage;
    bool IsShowUnlockedPop = false;
    std::vector<Ref<GameObject>> AllUpgrades;
    std::vector<int> UnlockUpgradeIndexs;
    int SelectedUpgradeIndex = 0;

    void awake() override;

    void Open();
    void Close();
    void WatchToUnlockBtnClick();
    void ContinueBtnClick();
    void reward();
    bool IsAllUpgradesUnLocked() const;
    int GetLockedUpgradeIndex();
    void ShowUpgrade();
    void FadeIn();

    // Won here, or owned already (bought on the weapon page).
    static bool IsUnlocked(int weapon);

private:
    void showStage(bool on);
    bool offerOpen_ = false;
};

}  // namespace vantage::game
