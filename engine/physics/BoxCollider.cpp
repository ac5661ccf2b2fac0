/*
 * Builds a Bullet box from the size and the object's scale, and triangles of the same box for
 * baking. The shape key holds the values the shape is made from, so Collider::syncShape rebuilds
 * it when one of them changes.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Registry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeMesh.h"

namespace vantage {

ShapeKey BoxCollider::shapeKey() const {
    const Vec3 s = absScale();
    return {{size.x, size.y, size.z, s.x, s.y, s.z}};
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape() {
    // Bullet takes half extents: a size of 2 at scale 3 gives 3. The floor keeps a zero size from
    // making a flat box.
    const Vec3 half = glm::max(glm::abs(size) * absScale() * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet's default margin would round thin boxes; keep it below their size.
    box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

void BoxCollider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4 m = transform().localToWorldMatrix() * glm::translate(Mat4(1.0f), center) *
                   glm::scale(Mat4(1.0f), size);
    appendBox(m, vertices, indices);
}

VANTAGE_REGISTER(BoxCollider, [](auto& t) {
    describeCollider<BoxCollider>(t);
    t.field("size", &BoxCollider::size);
})

}  // namespace vantage
