/*
 * Builds the Bullet cone-twist constraint from the frames the base joint works out, tying the body
 * to the world when there is no second one.
 */
#include "engine/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Registry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

std::unique_ptr<btTypedConstraint> ConeTwistJoint::create(btRigidBody& a, btRigidBody* b,
                                                          const btTransform& frameA,
                                                          const btTransform& frameB) {
    auto c = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
               : std::make_unique<btConeTwistConstraint>(a, frameA);
    // Bullet takes radians, so 45 degrees goes in as about 0.785. The spans are read only here;
    // changing them later leaves a built joint as it is.
    c->setLimit(swingSpan1 * kDeg2Rad, swingSpan2 * kDeg2Rad, twistSpan * kDeg2Rad);
    return c;
}

VANTAGE_REGISTER(ConeTwistJoint, [](auto& t) {
    describeJoint<ConeTwistJoint>(t);
    t.field("swingSpan1", &ConeTwistJoint::swingSpan1);
    t.field("swingSpan2", &ConeTwistJoint::swingSpan2);
    t.field("twistSpan", &ConeTwistJoint::twistSpan);
})

}  // namespace vantage
