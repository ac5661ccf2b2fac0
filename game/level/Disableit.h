#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace vantage::game {

// Short-lived effects: each time the object becomes active it switches itself
// off again after `Timedelay` seconds of game time (deactivated, never destroyed,
// so pools can reuse it).
class Disableit : public Component {
    VANTAGE_COMPONENT(Disableit)
public:
    float Timedelay = 0.15f;

    void onEnable() override;

private:
    Routine deactivateLater();
};

}  // namespace vantage::game
