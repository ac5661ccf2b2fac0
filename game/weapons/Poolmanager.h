#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Prefab.h"

namespace vantage::game {

// The level's store of reusable effects and projectiles. A pool grows to its
// cap, then hands out the first inactive object; objects free themselves by
// deactivating when their effect is over.
class Poolmanager : public Component {
    VANTAGE_COMPONENT(Poolmanager)
public:
    static Ref<Poolmanager> Obj;

    std::shared_ptr<Prefab> BulletRifle, Bulletshotgun, Bulletsmg, Bulletsniper, Muzzleflsheffect,
        Hiteffect, Granade1, Grande2, Expolosion1, Expolosion2;
    std::vector<Ref<GameObject>> Bulletriflepool, Bulletshotgunpool, Bulletsmgpool,
        Bulletsniperpool, Muzzleeffectpool, Hiteffectpool, Granade1pool, Granade2pool,
        Explosion1pool, Explosion2pool;

    void awake() override;
    void onDestroy() override;

    GameObject* Getriflebulletobj() { return take(BulletRifle, Bulletriflepool, 20); }
    GameObject* GetShotgunbulletobj() { return take(Bulletshotgun, Bulletshotgunpool, 20); }
    GameObject* GetSmgbulletobj() { return take(Bulletsmg, Bulletsmgpool, 20); }
    GameObject* GetSniperbulletobj() { return take(Bulletsniper, Bulletsniperpool, 20); }
    GameObject* GetMuzzleeffectobj() { return take(Muzzleflsheffect, Muzzleeffectpool, 20); }
    GameObject* GetHiteffectobj() { return take(Hiteffect, Hiteffectpool, 10); }
    GameObject* GetGrande1obj() { return take(Granade1, Granade1pool, 10); }
    GameObject* GetGrande2obj() { return take(Grande2, Granade2pool, 10); }
    GameObject* GetExplosion1obj() { return take(Expolosion1, Explosion1pool, 10); }
    GameObject* GetExplosion2obj() { return take(Expolosion2, Explosion2pool, 10); }

private:
    GameObject* take(const std::shared_ptr<Prefab>& templ, std::vector<Ref<GameObject>>& pool,
                     size_t cap);
};

}  // namespace vantage::game
