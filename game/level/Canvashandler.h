#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// Switches its object's canvas, ray caster and scaler with the object, so a
// hidden panel costs nothing and takes no touches.
class Canvashandler : public Component {
    VANTAGE_COMPONENT(Canvashandler)
public:
    void onEnable() override;
    void onDisable() override;

private:
    void setCanvas(bool on);
};

}  // namespace vantage::game
