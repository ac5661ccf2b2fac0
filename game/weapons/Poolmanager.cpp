#include "game/weapons/Poolmanager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

Ref<Poolmanager> Poolmanager::Obj;

VANTAGE_REGISTER(Poolmanager, [](auto& t) {
    t.field("BulletRifle", &Poolmanager::BulletRifle);
    t.field("Bulletshotgun", &Poolmanager::Bulletshotgun);
    t.field("Bulletsmg", &Poolmanager::Bulletsmg);
    t.field("Bulletsniper", &Poolmanager::Bulletsniper);
    t.field("Muzzleflsheffect", &Poolmanager::Muzzleflsheffect);
    t.field("Hiteffect", &Poolmanager::Hiteffect);
    t.field("Granade1", &Poolmanager::Granade1);
    t.field("Grande2", &Poolmanager::Grande2);
    t.field("Expolosion1", &Poolmanager::Expolosion1);
    t.field("Expolosion2", &Poolmanager::Expolosion2);
})

void Poolmanager::awake() {
    Obj = this;
}

void Poolmanager::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

GameObject* Poolmanager::take(const std::shared_ptr<Prefab>& templ,
                              std::vector<Ref<GameObject>>& pool, size_t cap) {
    // Objects destroyed by someone else leave the pool: their slot can be refilled.
    std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
    if (pool.size() < cap) {
        if (!templ) {
            Log::error("pool manager: a pool has no template");
            return nullptr;
        }
        // A copy keeps the template's pose and active state; the pool does not activate it.
        GameObject* made = instantiate(*templ);
        if (!made) return nullptr;
        pool.emplace_back(made);
        return made;
    }
    for (const Ref<GameObject>& r : pool) {
        GameObject* g = r.get();
        if (!g->activeSelf()) {
            g->setActive(true);
            return g;
        }
    }
    return nullptr;
}

}  // namespace vantage::game
