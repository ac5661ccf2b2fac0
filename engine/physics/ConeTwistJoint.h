#pragma once
#include "engine/physics/Joint.h"

namespace vantage {

// Swings in a cone about `axis` and twists around it (shoulders, hips, neck).
class ConeTwistJoint : public Joint {
    VANTAGE_COMPONENT(ConeTwistJoint)
public:
    float swingSpan1 = 45.0f;  // degrees
    float swingSpan2 = 45.0f;
    float twistSpan = 20.0f;

protected:
    bool hingeFrames() const override { return false; }
    std::unique_ptr<btTypedConstraint> create(btRigidBody& a, btRigidBody* b,
                                              const btTransform& frameA,
                                              const btTransform& frameB) override;
};

}  // namespace vantage
