#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
struct Prefab;
class Transform;
}  // namespace vantage

namespace vantage::game {

// An automatic rifle's second firer, beside the ray firer on the firing
// point: its rays spread around the firer's forward axis (the line of sight)
// and leave bullet holes that stick to the plain surfaces they hit.
class RayCastFire_Assault : public Component {
    VANTAGE_COMPONENT(RayCastFire_Assault)
public:
    static Ref<RayCastFire_Assault> myScript;

    int projectilecount = 1;
    float inaccuracy = 0.1f;
    std::shared_ptr<Prefab> impactnormal;

    static constexpr float kRange = 500.0f;

    void awake() override;
    void onDestroy() override;

    void fire();
    void firebullet();

    // The direction of a ray drawn with offsets r1 (up) and r2 (right).
    static Vec3 spread(const Transform& firer, float r1, float r2);
    // The widest angle between a spread ray and the forward axis.
    static float spreadLimitDegrees(float inaccuracy);
};

}  // namespace vantage::game
