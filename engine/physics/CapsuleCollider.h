#pragma once
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"

namespace vantage {

enum class CapsuleDirection { X, Y, Z };

// `height` is the full height, caps included, along `direction`.
class CapsuleCollider : public Collider {
    VANTAGE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> createShape() override;
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

    // Scaled radius and full height.
    Vec2 scaledSize() const;
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::CapsuleDirection, "X", "Y", "Z")
