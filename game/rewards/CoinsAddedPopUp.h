#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"

namespace vantage::game {

// Shows a coin amount and pays it: plain, or doubled after a rewarded video.
// Each opening pays once, whatever the player taps.
class CoinsAddedPopUp : public Component {
    VANTAGE_COMPONENT(CoinsAddedPopUp)
public:
    static Ref<CoinsAddedPopUp> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> ClaimBtn;
    Ref<GameObject> Claim2XBtn;
    Ref<Text> Desc;
    Ref<Text> RewardDesc;
    int gotCoins = 0;

    void awake() override;

    void Open(int Coins, AdManager::RewardDescType rewardType);
    void Close();
    void ClaimBtnClick();
    void Claim2XBtnClick();
    void reward();

    // The description line for a kind of reward; nullptr keeps the line as it is.
    static const char* DescFor(AdManager::RewardDescType rewardType);

private:
    bool paid_ = true;
};

}  // namespace vantage::game
