/*
 * Turns a triangle list, from the mesh asset if set or else the component's own arrays, into a
 * Bullet triangle shape, and hands the same triangles out in world space. The baked arrays live in
 * the collider because Bullet's shape reads them in place.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

const std::vector<Vec3>& MeshCollider::sourceVertices() const {
    return mesh ? mesh->vertices : vertices;
}

const std::vector<int>& MeshCollider::sourceIndices() const {
    return mesh ? mesh->indices : indices;
}

// Source address and counts stand in for the contents, which keeps the check cheap for large
// meshes; coordinates are not compared.
ShapeKey MeshCollider::shapeKey() const {
    const Vec3 s = absScale();
    const auto& v = sourceVertices();
    return {{s.x, s.y, s.z, float(v.size()), float(sourceIndices().size())},
            v.empty() ? nullptr : v.data()};
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape() {
    const auto& v = sourceVertices();
    const auto& idx = sourceIndices();
    CollisionMesh check{v, idx};
    if (idx.empty() || !check.valid()) {
        if (!idx.empty() || !v.empty())
            Log::error("MeshCollider on '", gameObject().name(),
                       "': indices out of range or not in triples; no collision");
        // An empty shape collides with nothing but still gives the collider a shape to hold. A
        // collider with no data at all gets it without a log line.
        return std::make_unique<btEmptyShape>();
    }
    // Scale and centre are baked into the vertices; the shape sits at the object's pose.
    const Vec3 s = transform().lossyScale();
    bakedVertices_.clear();
    for (const Vec3& p : v) {
        // The centre is scaled too: point (1, 0, 0) with centre (0, 1, 0) at scale 2 becomes (2,
        // 2, 0).
        const Vec3 q = (p + center) * s;
        bakedVertices_.insert(bakedVertices_.end(), {q.x, q.y, q.z});
    }
    bakedIndices_ = idx;
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(
        int(bakedIndices_.size() / 3), bakedIndices_.data(), int(3 * sizeof(int)), int(v.size()),
        bakedVertices_.data(), int(3 * sizeof(float)));
    // The shape keeps a pointer to arrays_, which points into the baked vectors, so all three must
    // outlive it.
    return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

void MeshCollider::appendTriangles(std::vector<Vec3>& outVertices,
                                   std::vector<int>& outIndices) const {
    const auto& v = sourceVertices();
    const auto& idx = sourceIndices();
    if (!CollisionMesh{v, idx}.valid()) return;
    // Indices shift past what earlier colliders appended: with 10 vertices present, index 2
    // becomes 12.
    const int base = int(outVertices.size());
    const Transform& t = transform();
    for (const Vec3& p : v)
        outVertices.push_back(t.transformPoint(p + center));
    for (int i : idx)
        outIndices.push_back(base + i);
}

VANTAGE_REGISTER(MeshCollider, [](auto& t) {
    describeCollider<MeshCollider>(t);
    t.field("mesh", &MeshCollider::mesh);
    t.field("vertices", &MeshCollider::vertices);
    t.field("indices", &MeshCollider::indices);
})

}  // namespace vantage
