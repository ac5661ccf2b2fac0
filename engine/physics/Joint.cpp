#include "engine/physics/Joint.h"

#include "engine/core/Registry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {
namespace {

// World frame at the anchor whose X (or Z for hinges) is `axis`.
btTransform anchorFrame(Vec3 at, Vec3 axis, bool hinge) {
    Vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
    const Vec3 helper = std::abs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 b = glm::normalize(glm::cross(helper, a));
    const Vec3 c = glm::cross(a, b);
    // Columns: (a, b, c) for cone-twist; (b, c, a) for hinges.
    const glm::mat3 m = hinge ? glm::mat3(b, c, a) : glm::mat3(a, b, c);
    return toBt(at, glm::quat_cast(m));
}

btTransform bodyPose(const btRigidBody& body) {
    return body.getWorldTransform();
}

}  // namespace

Joint::Joint() = default;

Joint::~Joint() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->removeJoint(*this);
}

void Joint::onEnable() {
    registered_ = true;
    PhysicsWorld::get().addJoint(*this);
}

void Joint::onDisable() {
    if (!registered_) return;
    registered_ = false;
    if (PhysicsWorld* w = PhysicsWorld::find()) w->removeJoint(*this);
}

void Joint::buildConstraint(btDiscreteDynamicsWorld& world) {
    // Built joints are taken down when either body leaves, so while one stands
    // only a new connected body can call for another.
    if (constraint_ && connectedBody.handle() == builtWith_) return;
    Rigidbody* own = own_.get();
    if (!own) {
        own = getComponent<Rigidbody>();
        own_ = own;
    }
    Rigidbody* other = connectedBody.get();
    btRigidBody* a = own ? own->body() : nullptr;
    btRigidBody* b = other ? other->body() : nullptr;
    if (constraint_ && a == bodyA_ && b == bodyB_) return;
    destroyConstraint(world);
    if (!a || (other && !b) || a == b) return;
    // A grouped bone's body is not kept at its bone; frames come from where they are.
    if (own->group()) own->takeTransformPose();
    if (b && other->group()) other->takeTransformPose();
    const Transform& t = transform();
    const btTransform frame =
        anchorFrame(t.transformPoint(anchor), t.rotation() * axis, hingeFrames());
    const btTransform frameA = bodyPose(*a).inverse() * frame;
    const btTransform frameB = b ? bodyPose(*b).inverse() * frame : frame;
    constraint_ = create(*a, b, frameA, frameB);
    bodyA_ = a;
    bodyB_ = b;
    builtWith_ = connectedBody.handle();
    ownBuilt_ = own;
    otherBuilt_ = b ? other : nullptr;
    own->addJoint(*this);
    if (otherBuilt_) otherBuilt_->addJoint(*this);
    updatePresence(world);
}

void Joint::updatePresence(btDiscreteDynamicsWorld& world) {
    const bool want =
        constraint_ && !(ownBuilt_ && ownBuilt_->group() && (!otherBuilt_ || otherBuilt_->group()));
    if (want == inSolver_) return;
    inSolver_ = want;
    // Linked limbs overlap at the joint; they must not push each other apart.
    if (want)
        world.addConstraint(constraint_.get(), true);
    else
        world.removeConstraint(constraint_.get());
}

void Joint::destroyConstraint(btDiscreteDynamicsWorld& world) {
    if (!constraint_) return;
    if (inSolver_) world.removeConstraint(constraint_.get());
    inSolver_ = false;
    constraint_.reset();
    if (ownBuilt_) ownBuilt_->removeJoint(*this);
    if (otherBuilt_) otherBuilt_->removeJoint(*this);
    ownBuilt_ = otherBuilt_ = nullptr;
    bodyA_ = bodyB_ = nullptr;
}

}  // namespace vantage
