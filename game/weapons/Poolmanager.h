/*
 * Pairs each effect or projectile template with a pool of its own and offers one getter per pair.
 * Callers reach the store through Obj, which awake sets, and a getter passes its template to its
 * pool. A busy kind therefore cannot use up the objects of another.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Prefab.h"
#include "game/weapons/ObjectPool.h"

namespace vantage::game {

// The level's store of reusable effects and projectiles, one pool per kind
// (the rules are ObjectPool's).
class Poolmanager : public Component {
    VANTAGE_COMPONENT(Poolmanager)
public:
    static Ref<Poolmanager> Obj;

    std::shared_ptr<Prefab> BulletRifle, Bulletshotgun, Bulletsmg, Bulletsniper, Muzzleflsheffect,
        Hiteffect, Granade1, Grande2, Expolosion1, Expolosion2;
    // The number in braces is the pool's cap, so at most 20 rifle bullets or 10 hit effects exist
    // in their pools at once.
    ObjectPool Bulletriflepool{20}, Bulletshotgunpool{20}, Bulletsmgpool{20}, Bulletsniperpool{20},
        Muzzleeffectpool{20}, Hiteffectpool{10}, Granade1pool{10}, Granade2pool{10},
        Explosion1pool{10}, Explosion2pool{10};

    void awake() override;
    void onDestroy() override;

    // The getters return null when a full pool has no inactive object, or when a copy is needed
    // and cannot be made. The caller places the object.
    GameObject* Getriflebulletobj() { return Bulletriflepool.take(BulletRifle); }
    GameObject* GetShotgunbulletobj() { return Bulletshotgunpool.take(Bulletshotgun); }
    GameObject* GetSmgbulletobj() { return Bulletsmgpool.take(Bulletsmg); }
    GameObject* GetSniperbulletobj() { return Bulletsniperpool.take(Bulletsniper); }
    GameObject* GetMuzzleeffectobj() { return Muzzleeffectpool.take(Muzzleflsheffect); }
    GameObject* GetHiteffectobj() { return Hiteffectpool.take(Hiteffect); }
    GameObject* GetGrande1obj() { return Granade1pool.take(Granade1); }
    GameObject* GetGrande2obj() { return Granade2pool.take(Grande2); }
    GameObject* GetExplosion1obj() { return Explosion1pool.take(Expolosion1); }
    GameObject* GetExplosion2obj() { return Explosion2pool.take(Expolosion2); }
};

}  // namespace vantage::game
