/*
 * Finds where a ray first enters a collision shape, as a distance and a world-space normal.
 * rayEnter turns the ray into the shape's frame, solves boxes, spheres and capsules in closed form
 * with doubles, and leaves other shapes to Bullet's ray test. The closed forms report nothing for
 * a ray that starts inside. The direction has to be of unit length, because the sphere formula
 * relies on it and t is returned as a distance.
 */
#include "engine/physics/ShapeRay.h"

#include <cmath>

#include "engine/physics/BulletMath.h"

namespace vantage {
namespace {

using D3 = glm::dvec3;

struct Local {
    double t;
    D3 normal;  // shape space, not yet unit
};

// Clips the ray against three pairs of planes; the entry is the latest of the three near
// crossings. With half extents of 1, a ray from (-3, 0, 0) along +x has enter 2 and leave 4, so it
// hits at 2 with normal -x.
std::optional<Local> box(const D3& o, const D3& d, const D3& half, double reach) {
    double enter = -1e300, leave = 1e300;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to these faces never crosses them: it misses if it runs outside them, and
        // otherwise this axis sets no limit.
        if (d[k] == 0.0) {
            if (std::abs(o[k]) > half[k]) return std::nullopt;
            continue;
        }
        double a = (-half[k] - o[k]) / d[k], b = (half[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = k;
        }
        leave = std::min(leave, b);
    }
    // No axis is left when the direction is zero. A negative entry means the start is inside or
    // the box lies behind; a start exactly on a face, heading in, still hits at 0.
    if (axis < 0 || enter > leave || enter < 0.0 || enter > reach) return std::nullopt;
    D3 n(0.0);
    // The face entered looks back against the ray.
    n[axis] = d[axis] > 0 ? -1.0 : 1.0;
    return Local{enter, n};
}

// Entry into a sphere at `c`; measured from the ray's nearest approach so long
// rays keep their precision.
std::optional<Local> sphere(const D3& o, const D3& d, const D3& c, double r, double reach) {
    const D3 oc = o - c;
    if (glm::dot(oc, oc) < r * r) return std::nullopt;
    const double along = -glm::dot(oc, d);
    const D3 nearest = oc + d * along;
    const double miss2 = glm::dot(nearest, nearest);
    if (miss2 > r * r) return std::nullopt;
    // Steps back from the nearest approach by half the chord. From (-10, 3, 0) along +x with r = 5
    // at the origin, along is 10 and miss2 is 9, so t is 10 - 4 = 6.
    const double t = along - std::sqrt(r * r - miss2);
    if (t < 0.0 || t > reach) return std::nullopt;
    // This normal has length r; rayEnter normalizes it.
    return Local{t, oc + d * t};
}

std::optional<Local> capsule(const D3& o, const D3& d, int up, double r, double half,
                             double reach) {
    // Inside: closer than r to the core segment.
    D3 onAxis(0.0);
    // Here half is the half length of the core segment, without the caps. Clamping finds the point
    // of the segment nearest to the start.
    onAxis[up] = std::clamp(o[up], -half, half);
    if (glm::distance(o, onAxis) < r) return std::nullopt;
    std::optional<Local> best;
    auto keep = [&](std::optional<Local> h) {
        if (h && (!best || h->t < best->t)) best = h;
    };
    // The side: the infinite cylinder, kept where it lies between the caps.
    D3 oa = o, da = d;
    // Without the up component the side becomes a circle in a plane. The flattened direction is
    // shorter than 1, hence the divisions by a below.
    oa[up] = 0.0;
    da[up] = 0.0;
    const double a = glm::dot(da, da);
    // A ray almost along the axis can only enter through a cap, and a would be too small to divide
    // by.
    if (a > 1e-18) {
        const double along = -glm::dot(oa, da) / a;
        const D3 nearest = oa + da * along;
        const double miss2 = glm::dot(nearest, nearest);
        if (miss2 <= r * r) {
            const double t = along - std::sqrt((r * r - miss2) / a);
            const double y = o[up] + d[up] * t;
            // Beyond the segment's ends the cylinder is not part of the capsule, so only the caps
            // count there.
            if (t >= 0.0 && t <= reach && std::abs(y) <= half) keep(Local{t, oa + da * t});
        }
    }
    // The caps: entering the union is entering its first part.
    D3 cap(0.0);
    cap[up] = half;
    keep(sphere(o, d, cap, r, reach));
    keep(sphere(o, d, -cap, r, reach));
    return best;
}

// Bullet's own test, for meshes and anything without a closed form.
struct Nearest : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Bullet uses this fraction as its limit, so later results have to be nearer and the last
        // one kept is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        // hasHit looks at this pointer, so without it every ray would count as a miss.
        m_collisionObject = r.m_collisionObject;
        normal = r.m_hitNormalLocal;
        inWorld = normalInWorld;
        return r.m_hitFraction;
    }
    bool inWorld = true;
};

}  // namespace

std::optional<ShapeRayHit> rayEnter(const btCollisionObject& object, const btCollisionShape& shape,
                                    const btTransform& pose, Vec3 origin, Vec3 dir, float reach) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 rel = toBt(origin) - pose.getOrigin();
    // Into the shape's frame: the transpose of a rotation is its inverse.
    const btVector3 lo = rel * basis, ld = toBt(dir) * basis;
    const D3 o(lo.x(), lo.y(), lo.z()), d(ld.x(), ld.y(), ld.z());
    std::optional<Local> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet stores a box's extents less its collision margin; this call returns the full
            // size.
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            hit = box(o, d, D3(h.x(), h.y(), h.z()), reach);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            hit =
                sphere(o, d, D3(0.0), static_cast<const btSphereShape&>(shape).getRadius(), reach);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            hit = capsule(o, d, c.getUpAxis(), c.getRadius(), c.getHalfHeight(), reach);
            break;
        }
        case EMPTY_SHAPE_PROXYTYPE:
            return std::nullopt;
        default: {
            const btTransform from(btQuaternion::getIdentity(), toBt(origin));
            const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
            Nearest cb;
            // Tests this one object without a broadphase search. The cast is needed because
            // Bullet's parameter is not const.
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                            &shape, pose, cb);
            if (!cb.hasHit()) return std::nullopt;
            // A normal given in shape space still has to be turned into the world.
            btVector3 n = cb.inWorld ? cb.normal : basis * cb.normal;
            if (n.length2() > 0) n.normalize();
            // The fraction covers the whole ray: 0.25 of a reach of 40 is a distance of 10.
            return ShapeRayHit{cb.m_closestHitFraction * reach, toVec(n)};
        }
    }
    if (!hit) return std::nullopt;
    const D3 n = glm::normalize(hit->normal);
    const btVector3 world = basis * btVector3(float(n.x), float(n.y), float(n.z));
    // Rotation keeps lengths, so the distance found in the shape's frame holds in the world as it
    // is.
    return ShapeRayHit{float(hit->t), toVec(world)};
}

}  // namespace vantage
