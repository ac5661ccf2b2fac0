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

class Collider;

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
    Vec3 velocityBeforeStep() const { return preStepVelocity_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

private:
    friend class PhysicsWorld;

    void createBody();
    void destroyBody();
    // Rebuilds the compound from `colliders_` and re-enters the world.
    void rebuildShape();
    void applyProperties(float dt);
    void applyMass();
    void updateFlags();
    void switchKind();
    // Pose of a compound child relative to this body.
    void placeChild(Collider& c);
    void placeFromTransform();
    btTransform childPose(const Collider& c) const;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    BodyInfo info_;
    std::vector<Collider*> colliders_;
    bool kinematic_ = false;
    bool bodyKinematic_ = false;
    float appliedMass_ = -1.0f;
    float appliedDrag_ = -1.0f;
    float appliedAngularDrag_ = -1.0f;
    float appliedStep_ = 0.0f;
    bool appliedGravity_ = true;
    int appliedConstraints_ = -1;
    uint64_t seenVersion_ = 0;
    int depth_ = 0;
    Vec3 preStepVelocity_{0.0f};
};

}  // namespace vantage
