#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// A panel with its own camera whose close button is offered only after 5 s.
class Enableobject : public Component {
    VANTAGE_COMPONENT(Enableobject)
public:
    Ref<GameObject> Closebtn;
    Ref<GameObject> Cameraobj;
    float timer = 5;
    bool IsOpened = false;

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
};

}  // namespace vantage::game
