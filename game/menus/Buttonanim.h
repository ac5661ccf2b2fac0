#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// Grows its object into view each time it becomes active, after `delayvalue`.
class Buttonanim : public Component {
    VANTAGE_COMPONENT(Buttonanim)
public:
    float delayvalue = 1.0f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace vantage::game
