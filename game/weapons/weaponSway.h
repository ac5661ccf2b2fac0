#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Leans the rifle against the turning of the view: the lean is the camera's
// turning speed / 20 degrees, limited to `maxrotate` (a sixth while aiming),
// and the rifle eases toward it.
class weaponSway : public Component {
    VANTAGE_COMPONENT(weaponSway)
public:
    Ref<GameObject> myCamera;
    float maxrotate = 15;
    bool doaim = false;
    float speed = 2;
    float smooth = 0.3f;
    Vec3 originalLocalRot{0.0f};
    Vec3 prevRotation{0.0f};
    float Xtilt = 0;
    float Ytilt = 0;
    float clamp = 0;

    void start() override;
    void lateUpdate() override;

    // Lean in degrees for a change of `delta` degrees over `dt` seconds.
    static float lean(float delta, float dt, float limit);
};

}  // namespace vantage::game
