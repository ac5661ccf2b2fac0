#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class Rigidbody;
struct RaycastHit;
}  // namespace vantage

namespace vantage::game {

// An enemy's bullet: flies straight ahead, casting one ray per frame as long as
// that frame's travel. On the first collider it stops there, sends its damage
// by message (unless the collider is a "HitBox"), leaves a hit or a miss
// effect from the pools, pushes a struck body one frame later and switches
// itself off after `Hitdelay`; a bullet that meets nothing switches off after
// `Lifetime`. It is only ever deactivated, so the pool reuses it.
class Projectile : public Component {
    VANTAGE_COMPONENT(Projectile)
public:
    float Speed = 120.0f;
    float Damage = 16.0f;
    // Operation called on the struck collider's object ("DamagePlayer" hurts the player).
    std::string Damagemessage = "Damage";
    std::string Hiteffecttag = "HitBox";
    bool Hiteffect = true;
    bool Misseffect = true;
    float Force = 100.0f;
    float Hitdelay = 0.5f;
    float Lifetime = 3.0f;
    int Layermask = -1;

    void onEnable() override;
    void update() override;

    bool hasHit() const { return hit_; }

private:
    void fly(float dt);
    void strike(const RaycastHit& hit, Vec3 direction);
    void showTracer(bool on);

    float age_ = 0.0f;
    float sinceHit_ = 0.0f;
    bool hit_ = false;
    bool pushed_ = false;
    Vec3 direction_{0.0f, 0.0f, 1.0f};
    Ref<Rigidbody> struck_;
};

}  // namespace vantage::game
