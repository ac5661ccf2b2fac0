#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// The first run's welcome gift in the boot scene: claiming it hands the coins
// to the framework's coin hook and goes on into the menu.
class WelcomeGiftPage : public Component {
    VANTAGE_COMPONENT(WelcomeGiftPage)
public:
    static Ref<WelcomeGiftPage> instance;
    static constexpr const char* kShownKey = "WelcomeGiftShown";

    Ref<GameObject> PopUp;
    Ref<GameObject> ClaimBtn;
    Ref<Text> Desc;

    void awake() override;

    void Open();
    void claimBtnClick();
    void Close();
    // Opens the page when this is the first run and it was never shown; true then.
    bool OpenOnFirstRun();
};

}  // namespace vantage::game
