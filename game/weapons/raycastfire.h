#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/weapons/ObjectPool.h"

namespace vantage {
struct Prefab;
}

namespace vantage::game {

class UIcontrol;

// What a ray struck, by the first matching rule of the hit zones.
enum class HitZone { None, BloodOnly, Body, Plain };

// The ray firer on a rifle's firing point: a shot is resolved at once along
// the firer's forward axis. Body hits go to the character through its hit
// box; plain surfaces get a decal and a particle from two small pools.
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
    ObjectPool Allbulletshots{kPoolSize};
    ObjectPool Allbulletimpactparticle{kPoolSize};
    int _Layermaskval = ~(1 << 18);
    Ref<UIcontrol> _UIcontrolref;
    std::optional<RaycastHit> hit;
    float timeval = 0;
    float Maxtimeval = 0;

    static constexpr float kRange = 1000.0f;
    static constexpr float kShootingWindow = 1.5f;

    void start() override;
    void update() override;

    void fire();
    void firebullet();
    GameObject* Poolimpactobjs() const { return Allbulletshots.firstFree(); }
    GameObject* Poolimpactparticles() const { return Allbulletimpactparticle.firstFree(); }

    static HitZone classify(const RaycastHit& h);
    // The object of the struck collider's rigid body, or the collider's own.
    static GameObject* hitBody(const RaycastHit& h);

private:
    void bodyHit(const RaycastHit& h);
    void plainHit(const RaycastHit& h);
    void spawnBlood(const RaycastHit& h);
};

}  // namespace vantage::game
