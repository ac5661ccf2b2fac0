#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace vantage::game {

// A full-screen picture advertising another game, on the first menu arrival.
// Its close button grows in only after 2.5 s.
class MenuAdPage : public Component {
    VANTAGE_COMPONENT(MenuAdPage)
public:
    static Ref<MenuAdPage> instance;

    Ref<RawImage> MenuAdImg;
    Ref<GameObject> CloseBtn;

    void awake() override;

    void Open();
    void Show();
    void Close();
    void MenuAdClick();
    void SetMenuAdTexture() {}
};

}  // namespace vantage::game
