/*
 * Serves reusable objects from a capped list of references. Taking and filling both purge dead
 * references first, so the size they compare with the cap counts living objects. Callers get a raw
 * pointer and must expect null.
 */
#include "game/weapons/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"

namespace vantage::game {

void ObjectPool::dropDestroyed() {
    std::erase_if(objects_, [](const Ref<GameObject>& r) { return !r; });
}

// Growth comes before reuse: with a cap of 10 and 4 objects, the fifth request makes a copy even
// if all 4 are inactive.
GameObject* ObjectPool::take(const std::shared_ptr<Prefab>& templ) {
    dropDestroyed();
    if (objects_.size() < cap_) {
        if (!templ) {
            Log::error("object pool: no template to make an object from");
            return nullptr;
        }
        GameObject* made = instantiate(*templ);
        if (!made) return nullptr;
        objects_.emplace_back(made);
        return made;
    }
    GameObject* free = firstFree();
    if (free) free->setActive(true);
    return free;
}

void ObjectPool::fill(const std::shared_ptr<Prefab>& templ, Vec3 position, Quat rotation) {
    dropDestroyed();
    if (!templ) return;
    while (objects_.size() < cap_) {
        GameObject* made = instantiate(*templ, position, rotation);
        // A failed copy must end the loop: the size would not grow, and the condition would stay
        // true.
        if (!made) return;
        made->setActive(false);
        objects_.emplace_back(made);
    }
}

GameObject* ObjectPool::firstFree() const {
    for (const Ref<GameObject>& r : objects_)
        if (GameObject* g = r.get(); g && !g->activeSelf()) return g;
    return nullptr;
}

}  // namespace vantage::game
