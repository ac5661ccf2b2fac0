#pragma once
#include <memory>
#include <vector>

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
// and leave bullet holes that stick to the plain surfaces they hit. The holes
// are a ring of `Maxdecals`: once it is full the oldest moves to the new hit,
// so a long fight does not pile up objects.
class RayCastFire_Assault : public Component {
    VANTAGE_COMPONENT(RayCastFire_Assault)
public:
    static Ref<RayCastFire_Assault> myScript;

    int projectilecount = 1;
    float inaccuracy = 0.1f;
    std::shared_ptr<Prefab> impactnormal;
    int Maxdecals = 48;

    static constexpr float kRange = 500.0f;

    void awake() override;
    void onDestroy() override;

    void fire();
    void firebullet();

    // The direction of a ray drawn with offsets r1 (up) and r2 (right).
    static Vec3 spread(const Transform& firer, float r1, float r2);
    // The widest angle between a spread ray and the forward axis.
    static float spreadLimitDegrees(float inaccuracy);

    // The holes made so far, oldest at `nextDecal()` once the ring is full.
    const std::vector<Ref<GameObject>>& decals() const { return decals_; }
    size_t nextDecal() const { return next_; }

private:
    GameObject* takeDecal(Vec3 point, Quat rotation);

    std::vector<Ref<GameObject>> decals_;
    size_t next_ = 0;
};

}  // namespace vantage::game
