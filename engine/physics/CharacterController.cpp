/*
 * Moves an upright capsule by sweeping it through the physics world instead of simulating it. A
 * move pushes the capsule out of overlaps, lifts it by the step height, slides it horizontally and
 * drops it again, then writes the total displacement to the transform once. The hit bits and
 * velocity stay readable until a later move replaces them or the component is disabled.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace vantage {

ShapeKey CharacterController::shapeKey() const {
    // Scale is left out because the capsule ignores it, and center only shifts the pose, so
    // neither causes a rebuild.
    return {{radius, height}};
}

std::unique_ptr<btCollisionShape> CharacterController::createShape() {
    const float r = std::max(radius, 1e-3f);
    return std::make_unique<btCapsuleShape>(r, std::max(height - 2.0f * r, 0.0f));
}

void CharacterController::shapePose(Vec3& position, Quat& rotation) const {
    // The offset is added along world axes, so turning the object does not swing the capsule
    // around.
    position = transform().position() + center;
    rotation = Quat(1, 0, 0, 0);
}

void CharacterController::onDisable() {
    flags_ = kHitNone;
    velocity_ = Vec3(0.0f);
    Collider::onDisable();
}

std::optional<SweepHit> CharacterController::sweepFrom(Vec3 from, Vec3 to) {
    return PhysicsWorld::get().sweep(*static_cast<btConvexShape*>(shape()), from, to,
                                     collisionObject(), gameObject().layer());
}

// Moves along `motion`, sliding on walls and walkable slopes; returns the end.
Vec3 CharacterController::slide(Vec3 pos, Vec3 motion, int& flags) {
    const float walkable = stable::cos(slopeLimit * kDeg2Rad);
    // Each pass deals with one surface; motion still left after the fourth is dropped.
    for (int i = 0; i < 4; ++i) {
        const float len = glm::length(motion);
        if (len < 1e-5f) break;
        const auto hit = sweepFrom(pos, pos + motion);
        if (!hit) return pos + motion;
        // Stops short of the surface by the skin: a hit halfway along a motion of 1 with skin 0.02
        // travels 0.48.
        const float travel = std::max(0.0f, hit->fraction * len - skinWidth);
        pos += motion * (travel / len);
        Vec3 n = hit->normal;
        if (n.y < walkable) {
            // Too steep to climb: slide along it as along a wall.
            n.y = 0.0f;
            flags |= kHitSides;
            // A normal pointing straight down has no sideways part left, so there is no wall
            // direction to slide along.
            if (glm::length(n) < 1e-5f) break;
            n = glm::normalize(n);
        }
        const Vec3 left = motion * (1.0f - travel / len);
        // Takes out the part of the remaining motion along the normal, leaving what runs parallel
        // to the surface.
        motion = left - glm::dot(left, n) * n;
    }
    return pos;
}

int CharacterController::move(Vec3 delta) {
    if (!isActiveAndEnabled()) return kHitNone;
    PhysicsWorld& world = PhysicsWorld::get();
    world.prepare();
    if (!shape() || !collisionObject()) return kHitNone;

    const Vec3 up(0, 1, 0);
    const Vec3 horizontal(delta.x, 0.0f, delta.z);
    const bool walking = glm::length(horizontal) >= minMoveDistance;
    const Vec3 start = transform().position() + center;
    Vec3 pos = start + world.penetrationPush(*collisionObject(), start, gameObject().layer());
    int flags = kHitNone;

    // Up: the step height when walking, plus any upward motion.
    const float rise = std::max(delta.y, 0.0f);
    const float lift = (walking ? stepOffset : 0.0f) + rise;
    float lifted = 0.0f;
    if (lift > 0.0f) {
        const auto hit = sweepFrom(pos, pos + up * lift);
        lifted = hit ? std::max(0.0f, hit->fraction * lift - skinWidth) : lift;
        // A ceiling met only by the step lift is not reported; the caller did not ask to go up.
        if (hit && rise > 0.0f) flags |= kHitAbove;
        pos += up * lifted;
    }
    if (walking) pos = slide(pos, horizontal, flags);

    // Down: back over the step, plus any downward motion.
    const float stepBack = std::max(0.0f, lifted - rise);
    // Only the step's share of the lift is undone. With rise 0.1 and step 0.3, a full lift of 0.4
    // drops by 0.3, while one cut to 0.05 by a ceiling drops by nothing.
    const float drop = stepBack + std::max(-delta.y, 0.0f);
    const float walkable = stable::cos(slopeLimit * kDeg2Rad);
    if (drop > 0.0f) {
        const auto hit = sweepFrom(pos, pos - up * drop);
        if (hit) {
            pos -= up * std::max(0.0f, hit->fraction * drop - skinWidth);
            if (hit->normal.y >= walkable) flags |= kHitBelow;
        } else {
            pos -= up * drop;
        }
    }
    // Resting on the ground counts as touching it.
    if (!(flags & kHitBelow) && delta.y <= 0.0f) {
        // A probe only, pos stays. It must outreach the gap the skin leaves: with skin 0.02 it
        // looks 0.06 down.
        const auto hit = sweepFrom(pos, pos - up * (2.0f * skinWidth + 0.02f));
        if (hit && hit->normal.y >= walkable) flags |= kHitBelow;
    }

    const Vec3 moved = pos - start;
    // The displacement is added, not pos itself, because pos includes center.
    transform().setPosition(transform().position() + moved);
    placeObject(world);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? moved / dt : Vec3(0.0f);
    flags_ = flags;
    return flags;
}

VANTAGE_REGISTER(CharacterController, [](auto& t) {
    t.field("center", static_cast<Vec3 CharacterController::*>(&Collider::center));
    t.field("radius", &CharacterController::radius);
    t.field("height", &CharacterController::height);
    t.field("slopeLimit", &CharacterController::slopeLimit);
    t.field("stepOffset", &CharacterController::stepOffset);
    t.field("skinWidth", &CharacterController::skinWidth);
    t.field("minMoveDistance", &CharacterController::minMoveDistance);
})

}  // namespace vantage
