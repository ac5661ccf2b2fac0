#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The vantage point of a level set-up: the player is moved here on start.
class Setplayerposition : public Component {
    VANTAGE_COMPONENT(Setplayerposition)
public:
    void start() override;
};

}  // namespace vantage::game
