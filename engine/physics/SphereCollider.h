#pragma once
#include "engine/physics/Collider.h"

namespace vantage {

// Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    VANTAGE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> createShape() override;
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace vantage
