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
// player along the line of fire, speeding up, with a follow camera riding
// behind and beside it that widens its view, and a trail growing behind it;
// on reaching a body the character ragdolls and is knocked along the shot, the
// camera holds on the impact a moment, then cuts to a view from the side of
// the line of fire on the falling body, and the level completes 2 s after the
// impact.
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
    // A thin streak behind the bullet, stretched with its speed; optional.
    Ref<GameObject> Trail;

    static constexpr float kSpeedStep = 0.5f;
    static constexpr float kProbe = 0.5f;
    static constexpr float kStartFov = 15.0f;
    static constexpr float kEndFov = 80.0f;
    // From the impact to the level-complete panel. Shorter than the replay's
    // old 3 s, so the last shot of a target 150 m away reaches the panel
    // within 6 s under the bullet's speed rule.
    static constexpr float kPanelDelay = 2.0f;
    // How long the camera stays on the impact before the cut to the side.
    static constexpr float kImpactHold = 0.3f;
    // The side view after the impact: back along the shot, out to the side
    // and up, in metres, with its field of view.
    static constexpr float kViewBack = 3.4f;
    static constexpr float kViewSide = 2.4f;
    static constexpr float kViewUp = 0.9f;
    static constexpr float kViewFov = 40.0f;
    // The trail: metres of streak per unit of speed, and its longest.
    static constexpr float kTrailPerSpeed = 0.12f;
    static constexpr float kTrailMax = 8.0f;
    // Newton-seconds given to the struck part of the body on arrival.
    static constexpr float kKnockImpulse = 35.0f;

    void onEnable() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void Enablemovenow();
    // The bullet reached `collider` at `point`.
    void impact(Collider& collider, Vec3 point);
    bool impacted() const { return impacted_; }
    // Where the camera cuts to after the impact hold.
    Vec3 impactView() const { return impactView_; }

private:
    void aimAlongLineOfFire();
    void stretchTrail();
    void placeImpactView(Vec3 point, Vec3 along);
    bool impacted_ = false;
    float sinceImpact_ = 0;
    Vec3 impactView_{0.0f};
};

}  // namespace vantage::game
