/*
 * Turns a radius, a height and an axis into a Bullet capsule, and into an enclosing box for
 * baking. Both start from scaledSize, so the collision shape and the baked geometry agree on the
 * scaled dimensions.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Registry.h"
#include "engine/physics/ShapeMesh.h"

namespace vantage {

Vec2 CapsuleCollider::scaledSize() const {
    const Vec3 s = absScale();
    const int axis = std::clamp(int(direction), 0, 2);
    const float along = s[axis];
    // A capsule stays round, so the larger of the two cross scales sets the radius. Along Y with
    // scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Never shorter than its two caps, so the cylinder length in createShape cannot go negative.
    return {r, std::max(std::abs(height) * along, 2.0f * r)};
}

ShapeKey CapsuleCollider::shapeKey() const {
    const Vec3 s = absScale();
    return {{radius, height, float(direction), s.x, s.y, s.z}};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape() {
    const Vec2 rh = scaledSize();
    // Bullet wants the length without the caps: height 6 with radius 1 leaves 4.
    const float cylinder = rh.y - 2.0f * rh.x;
    switch (direction) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(rh.x, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(rh.x, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(rh.x, cylinder);
    }
}

void CapsuleCollider::appendTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const {
    // A box around the capsule is close enough for baking.
    const Vec2 rh = scaledSize();
    Vec3 extent(2.0f * rh.x);
    extent[std::clamp(int(direction), 0, 2)] = rh.y;
    const Transform& t = transform();
    // The extent is already scaled, so only position and rotation are taken from the transform;
    // its full matrix would scale twice.
    const Mat4 m = glm::translate(Mat4(1.0f), t.transformPoint(center)) *
                   glm::mat4_cast(t.rotation()) * glm::scale(Mat4(1.0f), extent);
    appendBox(m, vertices, indices);
}

VANTAGE_REGISTER(CapsuleCollider, [](auto& t) {
    describeCollider<CapsuleCollider>(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
})

}  // namespace vantage
