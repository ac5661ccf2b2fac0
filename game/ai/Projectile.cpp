#include "game/ai/Projectile.h"

#include <algorithm>
#include <optional>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/Poolmanager.h"

namespace vantage::game {

VANTAGE_REGISTER(Projectile, [](auto& t) {
    t.field("Speed", &Projectile::Speed);
    t.field("Damage", &Projectile::Damage);
    t.field("Damagemessage", &Projectile::Damagemessage);
    t.field("Hiteffecttag", &Projectile::Hiteffecttag);
    t.field("Hiteffect", &Projectile::Hiteffect);
    t.field("Misseffect", &Projectile::Misseffect);
    t.field("Force", &Projectile::Force);
    t.field("Hitdelay", &Projectile::Hitdelay);
    t.field("Lifetime", &Projectile::Lifetime);
    t.field("Layermask", &Projectile::Layermask);
})

namespace {

constexpr float kMissOffset = 0.01f;
constexpr int kMaxTriggersPassed = 4;
constexpr float kTriggerSkip = 0.01f;

GameObject* placeFromPool(GameObject* (Poolmanager::*take)(), Vec3 at, Quat facing) {
    Poolmanager* pools = Poolmanager::Obj.get();
    if (!pools) return nullptr;
    GameObject* fx = (pools->*take)();
    if (!fx) return nullptr;
    fx->transform().setPositionAndRotation(at, facing);
    fx->setActive(true);
    return fx;
}

// The first solid collider on the segment, or the player's own hit volume (a
// trigger, so the body's mover and the rifles' rays pass through it); other
// trigger volumes (fail points, road resets) do not stop a bullet.
std::optional<RaycastHit> firstHit(Vec3 from, Vec3 direction, float length, uint32_t mask) {
    PhysicsWorld& physics = PhysicsWorld::get();
    for (int tries = 0; tries < kMaxTriggersPassed && length > 0.0f; ++tries) {
        auto hit = physics.raycast(from, direction, length, mask, QueryTriggers::Collide);
        if (!hit || !hit->collider || !hit->collider->isTrigger ||
            hit->gameObject->compareTag("Player"))
            return hit;
        const float past = hit->distance + kTriggerSkip;
        from += direction * past;
        length -= past;
    }
    return physics.raycast(from, direction, std::max(length, 0.0f), mask);
}

}  // namespace

void Projectile::onEnable() {
    // A pooled bullet starts over each time it is fired.
    age_ = 0.0f;
    sinceHit_ = 0.0f;
    hit_ = false;
    pushed_ = false;
    struck_.reset();
    showTracer(true);
}

// A bullet that has struck waits a moment for its push; its tracer, stuck in
// what it hit (the player's eye, for a shot at the player), must not show.
void Projectile::showTracer(bool on) {
    for (Transform* child : transform().children())
        child->gameObject().setActive(on);
}

void Projectile::update() {
    const float dt = Time::deltaTime();
    if (!hit_) {
        fly(dt);
        return;
    }
    if (!pushed_) {
        // The push waits a frame, so the struck body has taken its hit first.
        pushed_ = true;
        if (Rigidbody* body = struck_.get(); body && !body->isKinematic())
            body->addForce(direction_ * Force, ForceMode::Impulse);
    }
    sinceHit_ += dt;
    if (sinceHit_ >= Hitdelay) gameObject().setActive(false);
}

void Projectile::fly(float dt) {
    direction_ = transform().forward();
    const Vec3 from = transform().position();
    const float travel = Speed * dt;
    if (travel > 0.0f) {
        if (auto hit = firstHit(from, direction_, travel, uint32_t(Layermask))) {
            strike(*hit, direction_);
            return;
        }
        transform().setPosition(from + direction_ * travel);
    }
    age_ += dt;
    if (age_ < Lifetime) return;
    if (Hiteffect)
        placeFromPool(&Poolmanager::GetHiteffectobj, transform().position(),
                      transform().rotation());
    gameObject().setActive(false);
}

void Projectile::strike(const RaycastHit& hit, Vec3 direction) {
    hit_ = true;
    showTracer(false);
    transform().setPosition(hit.point);
    GameObject& target = *hit.gameObject;
    struck_ = hit.rigidbody;
    if (!target.compareTag("HitBox")) target.sendMessage(Damagemessage, OpArg(Damage));
    if (target.compareTag(Hiteffecttag)) {
        if (Hiteffect)
            placeFromPool(&Poolmanager::GetHiteffectobj, hit.point, lookRotation(-direction));
    } else if (Misseffect && !target.compareTag("Player")) {
        placeFromPool(&Poolmanager::GetMuzzleeffectobj, hit.point + hit.normal * kMissOffset,
                      lookRotation(hit.normal));
    }
}

}  // namespace vantage::game
