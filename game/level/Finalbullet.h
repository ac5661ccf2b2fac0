#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace vantage {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Rigidbody;
}  // namespace vantage

namespace vantage::game {

// The final-kill replay: switched on with its rig, the bullet flies from the
// player along the line of fire, speeding up, with a follow camera that
// widens its view; on reaching a body the character ragdolls and the level
// completes 3 s later.
class Finalbullet : public Component {
    VANTAGE_COMPONENT(Finalbullet)
public:
    // Root position of the character whose body was hit last.
    static Vec3 Finalcharacterpos;

    Ref<Rigidbody> Bulletobj;
    Ref<Camera> Maincamera;
    Ref<Camera> Weaponcamera;
    Ref<Camera> Followcamera;
    Ref<GameObject> Bullettransform;
    std::vector<Ref<Animator>> Allanimators;
    bool Lookcharacternow = false;
    bool Movenow = false;
    float speed = 0.5f;
    float distance = 0;
    std::vector<std::shared_ptr<AudioClip>> Clips;
    Ref<AudioSource> Source;
    std::vector<Ref<GameObject>> Allweapons;
    int _Layermaskval = ~(1 << 18);
    std::optional<RaycastHit> hit;
    Ref<GameObject> Characterobj;

    static constexpr float kSpeedStep = 0.5f;
    static constexpr float kProbe = 0.5f;
    static constexpr float kStartFov = 15.0f;
    static constexpr float kEndFov = 80.0f;

    void onEnable() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void Enablemovenow();
    // The bullet reached `collider` at `point`.
    void impact(Collider& collider, Vec3 point);
    bool impacted() const { return impacted_; }

private:
    void aimAlongLineOfFire();
    bool impacted_ = false;
};

}  // namespace vantage::game
