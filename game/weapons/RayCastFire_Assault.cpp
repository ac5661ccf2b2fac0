/*
 * Fires a burst of randomly spread rays and marks the untagged surfaces they hit with bullet
 * holes. fire aligns the neighbouring ray firer to the sight and then calls firebullet once per
 * projectile; firebullet casts the ray and asks takeDecal for a hole, which it attaches to the
 * surface. takeDecal makes holes until the ring is full and from then on reuses them in turn.
 */
#include "game/weapons/RayCastFire_Assault.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"
#include "engine/data/Prefab.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game {

Ref<RayCastFire_Assault> RayCastFire_Assault::myScript;

VANTAGE_REGISTER(RayCastFire_Assault, [](auto& t) {
    t.field("projectilecount", &RayCastFire_Assault::projectilecount);
    t.field("inaccuracy", &RayCastFire_Assault::inaccuracy);
    t.field("impactnormal", &RayCastFire_Assault::impactnormal);
    t.field("Maxdecals", &RayCastFire_Assault::Maxdecals);
    t.op("fire", &RayCastFire_Assault::fire);
    t.op("firebullet", &RayCastFire_Assault::firebullet);
})

void RayCastFire_Assault::awake() {
    myScript = this;
}

void RayCastFire_Assault::onDestroy() {
    if (myScript.get() == this) myScript.reset();
}

Vec3 RayCastFire_Assault::spread(const Transform& firer, float r1, float r2) {
    return firer.forward() + r1 * firer.up() + r2 * firer.right();
}

// The two offsets are drawn separately, so the widest ray lies at a corner of their square,
// sqrt(2) times the inaccuracy off the axis. For 0.1 that is atan(0.141), about 8 degrees.
float RayCastFire_Assault::spreadLimitDegrees(float inaccuracy) {
    return glm::degrees(stable::atan(std::sqrt(2.0f) * std::abs(inaccuracy)));
}

void RayCastFire_Assault::fire() {
    // The ray firer beside it may not have had the notification yet this frame.
    if (raycastfire* sight = getComponent<raycastfire>()) sight->alignToSight();
    for (int i = 0; i < projectilecount; ++i)
        firebullet();
}

void RayCastFire_Assault::firebullet() {
    const float r1 = Random::range(-inaccuracy, inaccuracy);
    const float r2 = Random::range(-inaccuracy, inaccuracy);
    // Adding the offsets makes the vector longer than 1, so it is normalized before the cast.
    const Vec3 direction = glm::normalize(spread(transform(), r1, r2));
    // Like the ray firer, it never sees layer 18: the replay bullet and the
    // casings the rifle has just thrown in front of itself.
    const auto hit =
        PhysicsWorld::get().raycast(transform().position(), direction, kRange, ~layerBit(18));
    if (!hit || !impactnormal) return;
    GameObject* body = raycastfire::hitBody(*hit);
    if (!body || !body->compareTag("Untagged")) return;
    GameObject* hole = takeDecal(hit->point, raycastfire::upTo(hit->normal));
    if (!hole) return;
    // As a child of the surface the hole moves with it, and is destroyed with it too.
    hole->transform().setParent(&body->transform(), true);
    hole->setName("BulletShot");
}

GameObject* RayCastFire_Assault::takeDecal(Vec3 point, Quat rotation) {
    // At least one slot is kept even if Maxdecals is zero or negative; otherwise the ring could be
    // empty and the modulo below would divide by zero.
    const size_t cap = size_t(std::max(Maxdecals, 1));
    if (decals_.size() < cap) {
        GameObject* hole = instantiate(*impactnormal, point, rotation);
        if (hole) decals_.emplace_back(hole);
        return hole;
    }
    if (next_ >= decals_.size()) next_ = 0;
    Ref<GameObject>& slot = decals_[next_];
    next_ = (next_ + 1) % decals_.size();
    // A hole whose surface went away went with it: make a new one in its place.
    if (!slot) {
        GameObject* hole = instantiate(*impactnormal, point, rotation);
        // If the copy fails the slot stays empty, and the next pass round the ring tries again.
        slot = hole;
        return hole;
    }
    GameObject* hole = slot.get();
    // The hole leaves the surface of its earlier hit before it is placed; firebullet then attaches
    // it to the new one.
    hole->transform().setParent(nullptr, false);
    hole->transform().setPositionAndRotation(point, rotation);
    hole->setActive(true);
    return hole;
}

}  // namespace vantage::game
