/*
 * Mirrors a component's fields and Transform pose into a Bullet rigid body that exists from
 * onEnable to onDisable. Fields are compared with the values last applied, so sync passes on only
 * what changed before a step or query. Poses run from Transform to body in sync and, for dynamic
 * bodies, back in writeBack; seenVersion_ is what tells an outside move from the body's own write.
 * Collider shapes are joined in one compound, rebuilt whenever a part comes or goes. A grouped
 * body is out of the world itself, so shape and pose changes are reported to its group instead.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"
#include "engine/physics/BodyGroup.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"

namespace vantage {
namespace {

// A zero factor stops motion on that axis. Constraints of 10 (2 + 8) with the position bits give
// (0, 1, 0), leaving movement along y only.
btVector3 freezeFactor(int constraints, int x, int y, int z) {
    return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f,
            constraints & z ? 0.0f : 1.0f};
}

// Bullet scales velocity by (1 - d)^dt each step; Unity-style drag by 1 / (1 + drag dt).
float dampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
    // 0.37, so d is about 0.63, and 0.37^0.02 gives back 1 / 1.02 per step.
    return std::clamp(1.0f - stable::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

Rigidbody::Rigidbody() {
    watch_.body = this;
}

Rigidbody::~Rigidbody() {
    // After onDisable there is no body left and this returns at once.
    destroyBody();
}

void Rigidbody::onEnable() {
    createBody();
}

void Rigidbody::onDisable() {
    destroyBody();
}

void Rigidbody::createBody() {
    if (body_) return;
    PhysicsWorld& world = PhysicsWorld::get();
    info_ = {};
    info_.rigidbody = this;
    info_.moving = true;
    // Mass and shape are placeholders: applyMass sets the mass below, and rebuildCompound the
    // shape once colliders join.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, world.emptyShape());
    body_ = std::make_unique<btRigidBody>(ci);
    // Bullet keeps this raw pointer, so info_ has to live as long as the body; both are members
    // here.
    body_->setUserPointer(&info_);
    const Transform& t = transform();
    body_->setWorldTransform(toBt(t.position(), t.rotation()));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    seenVersion_ = t.version();
    // Kind and mass are settled before the body enters the world. updateFlags stores gravity as an
    // acceleration, and the setMassProps call in applyMass then turns it into a force for the real
    // mass.
    updateFlags();
    applyMass();
    world.addObject(*body_);
    world.addRigidbody(*this);
}

void Rigidbody::destroyBody() {
    if (!body_) return;
    // The world lets it out of its group; a group whose world went first here.
    if (PhysicsWorld* world = PhysicsWorld::find()) world->removeRigidbody(*this);
    if (group_) group_->remove(*this, true);
    // The body goes before the compound, because it holds a plain pointer to that shape.
    body_.reset();
    compound_.reset();
    parts_.clear();
    members_.clear();
    joints_.clear();
}

// Pose of a collider in the body's frame. For a body at (10, 0, 0) turned 90 degrees about y, a
// shape at (10, 0, -1) lands at (1, 0, 0). The body's scale is not divided out, so offsets stay in
// world units.
btTransform Rigidbody::childPose(const Collider& c) const {
    Vec3 p;
    Quat q;
    c.shapePose(p, q);
    const Transform& t = transform();
    const Quat inv = glm::inverse(t.rotation());
    return toBt(inv * (p - t.position()), inv * q);
}

void Rigidbody::setGroup(BodyGroup* g, Vec3 preStepVelocity) {
    // Leaving: the velocity its group had before the last step is its own now.
    if (group_ && !g) preStepVelocity_ = preStepVelocity;
    group_ = g;
    if (PhysicsWorld* world = PhysicsWorld::find()) world->noteGroup(*this);
}

Vec3 Rigidbody::velocityBeforeStep() const {
    return group_ ? group_->velocityBeforeStep() : preStepVelocity_;
}

void Rigidbody::addPart(Collider& c) {
    parts_.push_back(&c);
    rebuildCompound();
}

void Rigidbody::removePart(Collider& c) {
    std::erase(parts_, &c);
    // A body on its way out rebuilds nothing: its colliders are all leaving.
    if (!leaving_) rebuildCompound();  // the compound must not keep c's shape
}

void Rigidbody::addMember(Collider& c) {
    // Bookkeeping only: a member adds nothing to the compound unless it is also a part.
    members_.push_back(&c);
}

void Rigidbody::removeMember(Collider& c) {
    std::erase(members_, &c);
}

void Rigidbody::addJoint(Joint& j) {
    joints_.push_back(&j);
}

void Rigidbody::removeJoint(Joint& j) {
    std::erase(joints_, &j);
}

void Rigidbody::rebuildCompound() {
    if (!body_) return;
    PhysicsWorld& world = PhysicsWorld::get();
    // A grouped body has no broadphase handle, so it is neither removed here nor put back below.
    const bool inWorld = body_->getBroadphaseHandle() != nullptr;
    if (inWorld) world.removeObject(*body_);
    std::unique_ptr<btCompoundShape> next;
    if (!parts_.empty()) {
        next = std::make_unique<btCompoundShape>(true, int(parts_.size()));
        for (Collider* c : parts_)
            if (c->shape()) {
                next->addChildShape(childPose(*c), c->shape());
                c->notePlaced();
            }
    }
    // The old compound is still alive at this point. Releasing it before the body has its new
    // shape would leave the body with a dangling pointer. Without any shaped part the body falls
    // back to the world's empty shape.
    body_->setCollisionShape(next && next->getNumChildShapes() > 0 ? next.get()
                                                                   : world.emptyShape());
    compound_ = std::move(next);
    // Inertia is computed from compound_, so this has to follow the move above.
    applyMass();
    if (inWorld) world.addObject(*body_);
    if (group_) group_->shapesChanged();
    body_->activate(true);
}

void Rigidbody::placePart(PhysicsWorld& world, Collider& c) {
    c.notePlaced();
    if (!compound_) return;
    const btTransform pose = childPose(c);
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
        if (compound_->getChildShape(i) != c.shape()) continue;
        const btTransform& old = compound_->getChildTransform(i);
        // Moves shorter than 0.00001 units (1e-10 squared) with almost no turn are dropped, which
        // spares the tree and box updates. A quaternion and its negative are the same rotation but
        // have a dot of -1; that case just updates needlessly.
        if ((old.getOrigin() - pose.getOrigin()).length2() < 1e-10f &&
            old.getRotation().dot(pose.getRotation()) > 1.0f - 1e-7f)
            return;
        compound_->updateChildTransform(i, pose, true);
        // A moved part can change the extent of the whole body, so whoever stands in the
        // broadphase for it, the body or its group, has to hear of it.
        if (body_->getBroadphaseHandle())
            world.updateAabb(*body_);
        else if (group_)
            group_->partMoved(*this);
        return;
    }
}

void Rigidbody::placeFromTransform(PhysicsWorld& world) {
    const Transform& t = transform();
    seenVersion_ = t.version();
    const btTransform pose = toBt(t.position(), t.rotation());
    body_->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, since Bullet derives its velocity from
    // the gap between the two: 0.1 units in a step of 0.02 is 5 units per second.
    if (!kinematic_) {
        // Moved by hand: a teleport, not a motion.
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
    if (body_->getBroadphaseHandle())
        world.updateAabb(*body_);
    else if (group_)
        group_->memberMoved();
}

void Rigidbody::sync(PhysicsWorld& world, float dt) {
    if (!body_) return;
    // Fields go first: a switch to dynamic takes the Transform's pose and version itself, so the
    // check below then finds nothing to do.
    applyProperties(dt);
    if (transform().version() != seenVersion_) placeFromTransform(world);
}

// Unlike placeFromTransform, this neither wakes the body nor updates any box or group.
void Rigidbody::takeTransformPose() {
    if (!body_) return;
    const Transform& t = transform();
    body_->setWorldTransform(toBt(t.position(), t.rotation()));
    seenVersion_ = t.version();
}

void Rigidbody::writeBack() {
    if (!body_ || kinematic_ || !body_->isActive()) return;
    const btTransform& t = body_->getWorldTransform();
    transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    // Writing the pose changes the Transform's version. Without this the next sync would take it
    // for a move by hand, teleport the body and wake it, so it could not come to rest.
    seenVersion_ = transform().version();
}

void Rigidbody::refreshGravity() {
    // Recording the opposite value makes the comparison in applyProperties fail, so the next sync
    // runs updateFlags and fetches the world's gravity.
    appliedGravity_ = !useGravity;
    if (body_) body_->activate(true);
}

void Rigidbody::applyMass() {
    appliedMass_ = mass;
    if (!body_) return;
    if (kinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // Bullet reads a mass of 0 as static, so a dynamic body gets at least a tiny one, even for
        // zero or negative input.
        const float m = std::max(mass, 1e-6f);
        btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);  // a unit cube, for bodies without shape
        if (compound_ && compound_->getNumChildShapes() > 0)
            compound_->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be recomputed
    // from it.
    body_->updateInertiaTensor();
}

void Rigidbody::updateFlags() {
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        // Not simulated: its box is the world's to keep (PhysicsWorld::updateAabb).
        body_->forceActivationState(DISABLE_SIMULATION);
    } else {
        body_->setCollisionFlags(flags);
        // activate cannot lift DISABLE_SIMULATION, which a formerly kinematic body still carries;
        // only the forced call can.
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
    info_.dynamic = !kinematic_;
    // kinematic_ is the wish and bodyKinematic_ what the Bullet body is now; applyProperties and
    // setKinematic compare the two.
    bodyKinematic_ = kinematic_;
    int bodyFlags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Bullet's world gives its own gravity to bodies as they are added, unless this flag is set.
    if (!useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(bodyFlags);
    PhysicsWorld* world = PhysicsWorld::find();
    body_->setGravity(useGravity && world ? toBt(world->gravity()) : btVector3(0, 0, 0));
    appliedGravity_ = useGravity;
}

void Rigidbody::applyProperties(float dt) {
    if (!body_) return;
    // switchKind applies mass and gravity too, so the next two checks find nothing left after it.
    if (bodyKinematic_ != kinematic_) switchKind();
    if (mass != appliedMass_) applyMass();
    if (useGravity != appliedGravity_) updateFlags();
    // Damping is derived from the step length, so a new dt needs it recomputed even when both
    // drags are unchanged.
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_ || dt != appliedStep_) {
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
        appliedStep_ = dt;
        body_->setDamping(dampingFor(drag, dt), dampingFor(angularDrag, dt));
    }
    if (constraints != appliedConstraints_) {
        appliedConstraints_ = constraints;
        body_->setLinearFactor(
            freezeFactor(constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
        body_->setAngularFactor(
            freezeFactor(constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    // Without a body only the wish is stored, and createBody picks it up through updateFlags.
    if (body_ && bodyKinematic_ != kinematic_) switchKind();
}

void Rigidbody::switchKind() {
    PhysicsWorld& world = PhysicsWorld::get();
    // Only kinematic bodies stand in a group; it comes back in below.
    if (group_) group_->remove(*this, true);
    // Bullet needs a body out of the world while its kind changes.
    world.removeObject(*body_);
    if (!kinematic_) {
        // Start from where the Transform is now (it may have been animated).
        const Transform& t = transform();
        // The stored pose may be stale, as writeBack skips kinematic bodies and a group poses its
        // members from their Transforms.
        body_->setWorldTransform(toBt(t.position(), t.rotation()));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        seenVersion_ = t.version();
        // Bullet's kinematic velocity comes from the last move, teleports included.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    updateFlags();
    applyMass();
    world.addObject(*body_);
}

Vec3 Rigidbody::velocity() const {
    if (group_) return group_->velocity();
    return body_ ? toVec(body_->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::setVelocity(Vec3 v) {
    // A kinematic body is moved by its Transform alone, so velocities, forces and torques given to
    // it are dropped.
    if (!body_ || kinematic_) return;
    body_->setLinearVelocity(toBt(v));
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? toVec(body_->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!body_ || kinematic_) return;
    body_->setAngularVelocity(toBt(w));
    body_->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!body_ || kinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so mass 2 and acceleration 3 need a force of 6.
            // The floor matches the one in applyMass.
            body_->applyCentralForce(f * std::max(mass, 1e-6f));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, unlike the force and impulse calls, so
            // frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    // A sleeping body is not integrated and would not respond.
    body_->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!body_ || kinematic_) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the world inverse inertia gives the inertia itself, which turns an angular
            // acceleration into a torque.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

bool Rigidbody::isSleeping() const {
    // Kinematic bodies are in DISABLE_SIMULATION, so they do not count as asleep.
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

VANTAGE_REGISTER(Rigidbody, [](auto& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    // Bound to the member directly, past setKinematic; a change made this way takes effect at the
    // next sync.
    t.field("isKinematic", &Rigidbody::kinematic_);
    t.field("constraints", &Rigidbody::constraints);
})

}  // namespace vantage
