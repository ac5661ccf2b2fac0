#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace vantage {

class BodyGroup;
class Collider;
class Joint;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraint : int {
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
};

// A rigid body on its object; the colliders below it form its shape. Dynamic
// bodies write their pose to the Transform after each step; kinematic ones
// follow their Transform. Angular values are in radians per second.
class Rigidbody : public Component {
    VANTAGE_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    int constraints = 0;

    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    // Force and Acceleration act over the next step; Impulse and
    // VelocityChange change the velocity at once.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    btRigidBody* body() const { return body_.get(); }
    btCompoundShape* compound() const { return compound_.get(); }
    // The group standing in the world for it (its body is then out of it).
    BodyGroup* group() const { return group_; }
    // Joining or leaving one; the world's passes then skip or take it again.
    void setGroup(BodyGroup* g, Vec3 preStepVelocity = Vec3(0.0f));
    // A grouped body's is its group's (kept there, so the step's passes need
    // not visit every limb).
    Vec3 velocityBeforeStep() const;
    // The colliders that form its compound shape.
    const std::vector<Collider*>& colliders() const { return parts_; }

    // Physics side, driven by the world, the colliders and the joints.
    void addPart(Collider& c);
    void removePart(Collider& c);
    // Rebuilds the compound from its parts and re-enters the world.
    void rebuildCompound();
    // Moves one part to where its Transform now is.
    void placePart(PhysicsWorld& world, Collider& c);
    // Colliders attached to it, parts or not.
    void addMember(Collider& c);
    void removeMember(Collider& c);
    const std::vector<Collider*>& members() const { return members_; }
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    const std::vector<Joint*>& joints() const { return joints_; }
    // Applies changed fields and follows a moved Transform (before a step or query).
    void sync(PhysicsWorld& world, float dt);
    // Dynamic bodies: the step's pose to the Transform.
    void writeBack();
    // Its body where its Transform is now (a grouped body is not kept
    // there: its group poses the figure from the Transforms).
    void takeTransformPose();
    void beforeStep() { preStepVelocity_ = velocity(); }
    // Gravity is applied again at the next sync.
    void refreshGravity();
    // Depth in the hierarchy: parents are synced and written first.
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    // Its place in the world's list of bodies.
    size_t slot() const { return slot_; }
    void setSlot(size_t slot) { slot_ = slot; }
    PhysicsWatch& watch() { return watch_; }
    // Leaving the world: its colliders look for another body.
    bool leaving() const { return leaving_; }
    void setLeaving(bool leaving) { leaving_ = leaving; }

private:
    void createBody();
    void destroyBody();
    void applyProperties(float dt);
    void applyMass();
    void updateFlags();
    void switchKind();
    void placeFromTransform(PhysicsWorld& world);
    btTransform childPose(const Collider& c) const;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    BodyInfo info_;
    BodyGroup* group_ = nullptr;
    std::vector<Collider*> parts_;
    std::vector<Collider*> members_;
    std::vector<Joint*> joints_;
    bool kinematic_ = false;
    bool bodyKinematic_ = false;
    bool leaving_ = false;
    float appliedMass_ = -1.0f;
    float appliedDrag_ = -1.0f;
    float appliedAngularDrag_ = -1.0f;
    float appliedStep_ = 0.0f;
    bool appliedGravity_ = true;
    int appliedConstraints_ = -1;
    uint64_t seenVersion_ = 0;
    int depth_ = 0;
    size_t slot_ = 0;
    PhysicsWatch watch_;
    Vec3 preStepVelocity_{0.0f};
};

}  // namespace vantage
