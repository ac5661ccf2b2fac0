#pragma once
// Exact ray entry into Bullet shapes. Bullet's general ray-versus-convex test
// is iterative and approximate: it reports near misses as hits and misses
// grazing hits, more so on long rays, so which near misses turn into hits
// depends on how loose the broadphase boxes happen to be. Boxes, spheres and
// capsules are solved in closed form here; other shapes go through Bullet.
#include <optional>

#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace vantage {

struct ShapeRayHit {
    float distance = 0.0f;
    Vec3 normal{0.0f, 1.0f, 0.0f};  // world space, unit length
};

// Where the ray from `origin` along unit `dir` first enters `shape` posed at
// `pose`, within `reach`. A ray that starts inside a solid does not see it.
// `object` is the shape's owner (Bullet's own tests need it).
std::optional<ShapeRayHit> rayEnter(const btCollisionObject& object, const btCollisionShape& shape,
                                    const btTransform& pose, Vec3 origin, Vec3 dir, float reach);

}  // namespace vantage
