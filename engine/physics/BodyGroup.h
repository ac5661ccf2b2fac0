#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

class btCompoundShape;
class btRigidBody;

namespace vantage {

class Rigidbody;

// Kinematic bodies that move as one figure (a living character's limbs)
// stand in the world as a single object: a compound of every member's
// colliders, so the broadphase keeps one entry per figure instead of one per
// limb, and Bullet works out one kinematic motion instead of a dozen. A
// member's own body stays out of the world, and its joints out of the solver,
// until it leaves. Each child shape still names its collider, so rays,
// sweeps and contacts find the limb they struck.
class BodyGroup {
public:
    BodyGroup();
    ~BodyGroup();
    BodyGroup(const BodyGroup&) = delete;
    BodyGroup& operator=(const BodyGroup&) = delete;

    // Takes, at the next settle, those of `bodies` that are kinematic and
    // have a body in the world then (bones enabled with their figure get
    // theirs after it), on one layer: one object filters by one layer.
    void gather(std::vector<Ref<Rigidbody>> bodies);
    // Lets a member go; its body goes back into the world unless it is on
    // its way out (the caller takes it on from there).
    void remove(Rigidbody& r, bool leaving);
    // Lets every member go (and forgets a pending gather); those going out
    // with their objects stay out.
    void clear();
    const std::vector<Rigidbody*>& members() const { return members_; }
    btRigidBody* body() const { return body_.get(); }
    Vec3 velocity() const;

    // A member moved: its children follow at the next settle.
    void memberMoved();
    // A member's colliders changed: the compound is made again at the next
    // settle and stays out of the world until then, since the old one may
    // hold shapes about to be freed.
    void shapesChanged();

    // World side: brings the compound up to date.
    void settle();
    // The world is going away first.
    void detach();
    int pendingSlot() const { return pendingSlot_; }
    void setPendingSlot(int slot) { pendingSlot_ = slot; }
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }

private:
    struct Child {
        Rigidbody* member;
        int index;  // in the member's compound
    };
    void join(Rigidbody& r);
    void takeCandidates();
    void leaveWorld();
    void list();
    void rebuild();
    void placeChildren();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    BodyInfo info_;
    std::vector<Rigidbody*> members_;
    std::vector<Ref<Rigidbody>> candidates_;
    std::vector<Child> children_;
    bool inWorld_ = false;
    bool stale_ = false;
    bool moved_ = false;
    int pendingSlot_ = -1;
    int worldSlot_ = -1;
};

}  // namespace vantage
