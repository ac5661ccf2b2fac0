#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace vantage {

class Rigidbody;

// Base of the joints: ties the rigid body on this object to `connectedBody`
// (or to the world when none) at `anchor`, in this object's local space, with
// `axis` as the joint's main axis. The joint is made once both bodies exist,
// from their poses at that moment.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};

    Joint();
    ~Joint() override;

    void onEnable() override;
    void onDisable() override;

    // Physics side.
    void buildConstraint(btDiscreteDynamicsWorld& world);
    void destroyConstraint(btDiscreteDynamicsWorld& world);
    // A built joint sits out of the solver while both its bodies stand in
    // groups (kinematic, it could move neither); its frames are kept.
    void updatePresence(btDiscreteDynamicsWorld& world);
    bool built() const { return constraint_ != nullptr; }
    // Its slot in the world's list, or -1 while out of it.
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }

protected:
    // Frames have `axis` as X for cone-twist, Z for hinges (Bullet's conventions).
    virtual bool hingeFrames() const = 0;
    virtual std::unique_ptr<btTypedConstraint> create(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) = 0;

private:
    // Each full sync reads these two and the connected body only.
    std::unique_ptr<btTypedConstraint> constraint_;
    Handle builtWith_;
    Ref<Rigidbody> own_;
    // While built, both bodies list this joint, so these stay valid.
    Rigidbody* ownBuilt_ = nullptr;
    Rigidbody* otherBuilt_ = nullptr;
    btRigidBody* bodyA_ = nullptr;
    btRigidBody* bodyB_ = nullptr;
    bool registered_ = false;
    bool inSolver_ = false;
    int worldSlot_ = -1;
};

template <typename C, typename Builder>
void describeJoint(Builder& t) {
    t.field("connectedBody", static_cast<Ref<Rigidbody> C::*>(&Joint::connectedBody));
    t.field("anchor", static_cast<Vec3 C::*>(&Joint::anchor));
    t.field("axis", static_cast<Vec3 C::*>(&Joint::axis));
}

}  // namespace vantage
