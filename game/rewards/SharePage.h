#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// "Tell your friends": the share text with the store link goes to the
// clipboard, and a toast says so. The close button waits 2.5 s.
class SharePage : public Component {
    VANTAGE_COMPONENT(SharePage)
public:
    static Ref<SharePage> instance;

    Ref<GameObject> PopUp;
    Ref<GameObject> CloseBtn;
    Ref<Text> Desc;

    void awake() override;

    void Open();
    void Close();
    void ShareClick();

    static std::string ShareText();
};

}  // namespace vantage::game
