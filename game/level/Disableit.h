#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// Short-lived effects: each time the object becomes active it switches itself
// off again after `Timedelay` seconds of game time (deactivated, never destroyed,
// so pools can reuse it). A plain countdown, so a reused effect costs no memory.
class Disableit : public Component {
    VANTAGE_COMPONENT(Disableit)
public:
    float Timedelay = 0.15f;

    void onEnable() override;
    void update() override;

private:
    float left_ = 0.0f;
};

}  // namespace vantage::game
