#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The back key's "leave the game?" panel. While it is open game time stands.
class ExitPopUp : public Component {
    VANTAGE_COMPONENT(ExitPopUp)
public:
    static Ref<ExitPopUp> instance;

    Ref<GameObject> PopUp_NoAd;
    bool isNativeExtiOpened = false;

    void awake() override;
    void update() override;

    void YesClick();
    void NoClick();
    void ExitAdClick();
};

}  // namespace vantage::game
