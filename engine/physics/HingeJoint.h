#pragma once
#include "engine/physics/Joint.h"

namespace vantage {

// Turns about `axis` only, within [minAngle, maxAngle] degrees when `useLimits`.
class HingeJoint : public Joint {
    VANTAGE_COMPONENT(HingeJoint)
public:
    bool useLimits = true;
    float minAngle = -90.0f;
    float maxAngle = 0.0f;

protected:
    bool hingeFrames() const override { return true; }
    std::unique_ptr<btTypedConstraint> create(btRigidBody& a, btRigidBody* b,
                                              const btTransform& frameA,
                                              const btTransform& frameB) override;
};

}  // namespace vantage
