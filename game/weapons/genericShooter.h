#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The player's sniper rifle controller. For now only what the level, the
// player and the look camera read; the rest of the rifle joins it here.
class genericShooter : public Component {
    VANTAGE_COMPONENT(genericShooter)
public:
    // The current sniper rifle.
    static Ref<genericShooter> myScript;
    // Target field of view of the main camera (degrees); the zoom slider writes it too.
    static float nextField;
    // A reload is running; it outlives the rifle so the next one can resume it.
    static bool isreloading;

    float aimFOV = 45;
    float normalFOV = 65;

    void awake() override;
    void onDestroy() override;
};

}  // namespace vantage::game
