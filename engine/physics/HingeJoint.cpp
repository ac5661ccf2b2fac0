/*
 * Builds the Bullet hinge from the frames the base joint works out; without a second body it hangs
 * from the world and frameB goes unused.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Registry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

std::unique_ptr<btTypedConstraint> HingeJoint::create(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) {
    auto h = b ? std::make_unique<btHingeConstraint>(a, *b, frameA, frameB)
               : std::make_unique<btHingeConstraint>(a, frameA);
    // Swapped angles are put in order first: 0 and -90 still give -90 to 0. With limits off, none
    // are set and the hinge turns freely.
    if (useLimits)
        h->setLimit(std::min(minAngle, maxAngle) * kDeg2Rad,
                    std::max(minAngle, maxAngle) * kDeg2Rad);
    return h;
}

VANTAGE_REGISTER(HingeJoint, [](auto& t) {
    describeJoint<HingeJoint>(t);
    t.field("useLimits", &HingeJoint::useLimits);
    t.field("minAngle", &HingeJoint::minAngle);
    t.field("maxAngle", &HingeJoint::maxAngle);
})

}  // namespace vantage
