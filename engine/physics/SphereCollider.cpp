/*
 * Builds a sphere collider's Bullet shape and its triangle mesh from one shared radius
 * calculation, so both agree when the object is scaled unevenly.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Registry.h"
#include "engine/physics/ShapeMesh.h"

namespace vantage {
namespace {
float scaledRadius(float radius, Vec3 scale) {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5; a zero radius or scale still gives 0.0001, not
    // an empty sphere.
    return std::max(std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z)), 1e-4f);
}
}  // namespace

ShapeKey SphereCollider::shapeKey() const {
    const Vec3 s = absScale();
    return {{radius, s.x, s.y, s.z}};
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape() {
    return std::make_unique<btSphereShape>(scaledRadius(radius, absScale()));
}

void SphereCollider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const float r = scaledRadius(radius, absScale());
    const Transform& t = transform();
    // Scaled by the finished radius, not the object's own scale, so the mesh stays round.
    const Mat4 m = glm::translate(Mat4(1.0f), t.transformPoint(center)) *
                   glm::mat4_cast(t.rotation()) * glm::scale(Mat4(1.0f), Vec3(r));
    appendSphere(m, vertices, indices);
}

VANTAGE_REGISTER(SphereCollider, [](auto& t) {
    describeCollider<SphereCollider>(t);
    t.field("radius", &SphereCollider::radius);
})

}  // namespace vantage
