#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The ray firer on a rifle's firing point. For now only the shooting window
// the player reads; hit resolution joins it here.
class raycastfire : public Component {
    VANTAGE_COMPONENT(raycastfire)
public:
    // A shot was fired less than 1.5 s of game time ago.
    static bool IsShooting;
};

}  // namespace vantage::game
