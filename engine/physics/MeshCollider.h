#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

class btTriangleIndexVertexArray;

namespace vantage {

// A triangle mesh from a collision mesh asset, or from `vertices`/`indices`
// when no asset is set. Always an object of its own (static or following its
// Transform); it does not take part in a dynamic body's shape.
class MeshCollider : public Collider {
    VANTAGE_COMPONENT(MeshCollider)
public:
    std::shared_ptr<CollisionMesh> mesh;
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    MeshCollider();
    ~MeshCollider() override;

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> createShape() override;
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    bool standaloneAlways() const override { return true; }

private:
    const std::vector<Vec3>& sourceVertices() const;
    const std::vector<int>& sourceIndices() const;

    std::vector<float> bakedVertices_;
    std::vector<int> bakedIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
};

}  // namespace vantage
