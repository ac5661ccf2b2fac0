#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Switches its theme object on when the scene is created.
class Enabletheme : public Component {
    VANTAGE_COMPONENT(Enabletheme)
public:
    Ref<GameObject> Themeobj;

    void awake() override;
};

}  // namespace vantage::game
