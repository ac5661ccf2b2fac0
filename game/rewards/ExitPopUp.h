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
    void lateUpdate() override;

    void YesClick();
    void NoClick();
    void ExitAdClick();

private:
    // On another menu page the back key is that page's own (back to the hub);
    // the hub's state at the end of the last frame decides, so a key that
    // brought the player back to the hub does not also ask to leave.
    bool hubWasShown_ = true;
};

}  // namespace vantage::game
