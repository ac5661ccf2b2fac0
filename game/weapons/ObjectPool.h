#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class GameObject;
struct Prefab;
}  // namespace vantage

namespace vantage::game {

// The one set of rules for every pool of reusable objects in the game (the
// level's effects, the rifle's casings, the ray firer's decals). Below its
// cap a request makes a fresh copy of the template, with the template's pose
// and active state; at the cap it hands out the first inactive object,
// activated, or none when all are busy. Objects are never handed back: they
// free themselves by deactivating. One destroyed by someone else leaves the
// pool, so its place can be filled again.
class ObjectPool {
public:
    explicit ObjectPool(size_t cap) : cap_(cap) {}

    GameObject* take(const std::shared_ptr<Prefab>& templ);
    // Makes copies up to the cap at once, each put at `position` and left
    // inactive, for pools that must not create objects later.
    void fill(const std::shared_ptr<Prefab>& templ, Vec3 position, Quat rotation);
    // The first inactive object, left inactive; none when all are busy.
    GameObject* firstFree() const;

    size_t cap() const { return cap_; }
    size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    const Ref<GameObject>& operator[](size_t i) const { return objects_[i]; }
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

private:
    void dropDestroyed();

    std::vector<Ref<GameObject>> objects_;
    size_t cap_;
};

}  // namespace vantage::game
