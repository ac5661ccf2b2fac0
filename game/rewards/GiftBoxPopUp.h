#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The gift box after chosen levels: a rewarded video opens it, and the coins
// pop-up offers what was inside.
class GiftBoxPopUp : public Component {
    VANTAGE_COMPONENT(GiftBoxPopUp)
public:
    static Ref<GiftBoxPopUp> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> ContinueBtn;
    Ref<GameObject> NoThanksBtn;

    void awake() override;

    void Open();
    void Close();
    void ContinueBtnClick();
    void NoThanksBtnClick();
    void reward();

    // One entry drawn uniformly; -1 for an empty list.
    static int DrawAmount(const std::vector<int>& list);

private:
    bool opened_ = false;  // this showing's gift is still to be given
};

}  // namespace vantage::game
