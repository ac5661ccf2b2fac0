#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// When its object goes away (deactivated or removed), every registered
// character closer than 10 units is told to flee.
class CheckAIplayeralert : public Component {
    VANTAGE_COMPONENT(CheckAIplayeralert)
public:
    static constexpr float kRadius = 10.0f;

    void onDisable() override;
};

}  // namespace vantage::game
