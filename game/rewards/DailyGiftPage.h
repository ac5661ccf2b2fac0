#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// The daily bonus: plain, or doubled after a rewarded video. Opening the page
// takes the day's stamp, claimed or not.
class DailyGiftPage : public Component {
    VANTAGE_COMPONENT(DailyGiftPage)
public:
    static Ref<DailyGiftPage> Instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> ClaimDouble;
    Ref<GameObject> Claim;
    Ref<GameObject> CloseBtn;
    int CoinsCount = 0;
    Ref<Text> RewardValueTxt;
    Ref<GameObject> CoinEffect;

    void awake() override;

    void Open();
    void ClaimBtnClick();
    void ClaimVideoBtnClick();
    void reward();
    void Close();

private:
    bool paid_ = true;
};

}  // namespace vantage::game
