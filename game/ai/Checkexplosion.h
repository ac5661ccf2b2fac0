#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// On an explosion: a moment after it goes off, hurts and shakes the player
// standing within 11 units, unless the final-kill replay runs.
class Checkexplosion : public Component {
    VANTAGE_COMPONENT(Checkexplosion)
public:
    static constexpr float kRadius = 11.0f;
    static constexpr float kDamage = 30.0f;

    void onEnable() override;
    void CheckPlayer();

    float lastDistance() const { return distance_; }

private:
    float distance_ = 0.0f;
};

}  // namespace vantage::game
