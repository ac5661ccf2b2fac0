/*
 * A box collider whose full edge lengths, before the object's scale, are in size; the collision
 * shape ignores their sign.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace vantage {

class BoxCollider : public Collider {
    VANTAGE_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f};

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> createShape() override;
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace vantage
