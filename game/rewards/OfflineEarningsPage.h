#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// Coins for the whole hours the player was away, at most five hours' worth;
// doubled after a rewarded video.
class OfflineEarningsPage : public Component {
    VANTAGE_COMPONENT(OfflineEarningsPage)
public:
    static Ref<OfflineEarningsPage> Instance;
    static constexpr int kMaxHours = 5;

    Ref<GameObject> PopUp;
    Ref<GameObject> ClaimDouble;
    Ref<GameObject> Claim;
    Ref<Text> CoinsTxt;
    int offlineEarningcount = 0;
    Ref<GameObject> CoinsBlastEffect;

    void awake() override;

    void Open(double Hours);
    void ClaimBtnClick();
    void Claim_DoubleClick();
    void reward();
    void Close();

    static int EarningsFor(double hours, int perHour);

private:
    bool paid_ = true;
};

}  // namespace vantage::game
