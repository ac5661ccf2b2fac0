#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/weapons/ObjectPool.h"

namespace vantage {
class Camera;
struct Prefab;
}  // namespace vantage

namespace vantage::game {

class UIcontrol;

// What a ray struck, by the first matching rule of the hit zones.
enum class HitZone { None, BloodOnly, Body, Plain };

// The ray firer on a rifle's firing point: a shot is resolved at once along
// the firer's forward axis, which is kept on the line of sight of the camera
// carrying the rifle. Body hits go to the character through its hit box;
// plain surfaces get a decal and a particle from two small pools.
class raycastfire : public Component {
    VANTAGE_COMPONENT(raycastfire)
public:
    // A shot was fired less than 1.5 s of game time ago.
    static bool IsShooting;

    static constexpr size_t kPoolSize = 10;

    int projectilecount = 1;
    int Damagevalue = 10;
    std::shared_ptr<Prefab> impactnormal;
    std::shared_ptr<Prefab> impactnormalparticle;
    std::shared_ptr<Prefab> BloodPart2;
    // A faint streak along every ray, from a little ahead of the muzzle to
    // where the ray ended; optional.
    std::shared_ptr<Prefab> tracer;
    ObjectPool Allbulletshots{kPoolSize};
    ObjectPool Allbulletimpactparticle{kPoolSize};
    ObjectPool Alltracers{kPoolSize};
    int _Layermaskval = ~(1 << 18);
    Ref<UIcontrol> _UIcontrolref;
    std::optional<RaycastHit> hit;
    float timeval = 0;
    float Maxtimeval = 0;

    static constexpr float kRange = 1000.0f;
    static constexpr float kShootingWindow = 1.5f;
    // The tracer starts this far ahead of the firer and reaches at most this far.
    static constexpr float kTracerStart = 4.0f;
    static constexpr float kTracerReach = 400.0f;
    // Newton-seconds given to the struck part of a body the shot killed.
    static constexpr float kKnockdownImpulse = 35.0f;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    void fire();
    void firebullet();
    // Lays the firing point on the line of sight at the muzzle's depth, so the
    // shot leaves through the screen's centre (reticle and crosshair) whatever
    // the rifle model's lean, sway, recoil or animation. A firer that no camera
    // carries keeps its own pose.
    void alignToSight();
    GameObject* Poolimpactobjs() const { return Allbulletshots.firstFree(); }
    GameObject* Poolimpactparticles() const { return Allbulletimpactparticle.firstFree(); }

    static HitZone classify(const RaycastHit& h);
    // The object of the struck collider's rigid body, or the collider's own.
    static GameObject* hitBody(const RaycastHit& h);
    // Turns the world up axis onto `normal` the shortest way.
    static Quat upTo(Vec3 normal);

private:
    void bodyHit(const RaycastHit& h);
    void plainHit(const RaycastHit& h);
    void spawnBlood(const RaycastHit& h);
    void knockDown(const RaycastHit& h);
    void showTracer(float length);

    Ref<Camera> sight_;
    // Where the rifle holds its muzzle; the pose the rifle would give the firer.
    Vec3 muzzle_{0.0f};
};

}  // namespace vantage::game
