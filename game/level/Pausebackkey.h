#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The back key in a level: opens the pause panel while the player is in
// control, and closes it again.
class Pausebackkey : public Component {
    VANTAGE_COMPONENT(Pausebackkey)
public:
    void update() override;
};

}  // namespace vantage::game
