#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btTransform.h>

class btCompoundShape;
class btRigidBody;

namespace vantage {

class Collider;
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
    // As it was before the current step (or the last one).
    Vec3 velocityBeforeStep() const { return preStepVelocity_; }
    void beforeStep() { preStepVelocity_ = velocity(); }

    // A member moved: its children follow at the next settle.
    void memberMoved();
    // One of a member's colliders moved within it.
    void partMoved(Rigidbody& member);
    // A member's colliders changed: the compound is made again at the next
    // settle and stays out of the world until then, since the old one may
    // hold shapes about to be freed.
    void shapesChanged();

    // World side, in a full sync: the members' colliders and bodies synced
    // one figure at a time while their data is at hand (instead of in the
    // world's passes over every collider and every body), and the compound
    // placed at once; its box waits for settle(), in listing order.
    void syncMembers(PhysicsWorld& world, float dt, uint32_t pass);
    uint32_t syncedPass() const { return syncedPass_; }
    // World side: brings the compound up to date.
    void settle();
    // Puts the children where their colliders are now; a query or a
    // contact calls it as it first reaches the group after a sync, or
    // after the animation began.
    void pose();
    // How far its parts can reach from its first member (while the
    // children are posed on demand; negative when they are not).
    float reach() const { return lazy_ ? reach_ : -1.0f; }
    // The world is going away first.
    void detach();
    int pendingSlot() const { return pendingSlot_; }
    void setPendingSlot(int slot) { pendingSlot_ = slot; }
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }

private:
    // Kept together, with the child's pose in its member, so placing the
    // compound reads no member's compound.
    struct Child {
        btTransform local;  // in the member's compound
        Rigidbody* member;
        Collider* collider;
        int index;
    };
    void join(Rigidbody& r);
    void takeCandidates();
    void leaveWorld();
    void list();
    void rebuild();
    void placeChildren();
    // Works out reach_, or leaves the group posed at every sync when a
    // collider is not at or below its first member.
    void measure();
    void releaseBounds();
    void placeAnchor();
    void keepReachBox();
    // A sync of the shapes and the first member alone; false when the
    // group must be synced whole after all.
    bool syncLazily(PhysicsWorld& world, float dt);

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    BodyInfo info_;
    std::vector<Rigidbody*> members_;
    std::vector<Ref<Rigidbody>> candidates_;
    std::vector<Child> children_;
    std::vector<Rigidbody*> syncing_;
    std::vector<Collider*> syncingParts_;
    Vec3 preStepVelocity_{0.0f};
    uint32_t syncedPass_ = 0;
    bool inWorld_ = false;
    bool stale_ = false;
    bool moved_ = false;
    // The compound is where the members are since they last moved.
    bool placed_ = false;
    int pendingSlot_ = -1;
    int worldSlot_ = -1;
    // Posed on demand: a sync places the group where its first member is
    // and keeps a box of reach_ around it; the members' own bodies are not
    // kept where their bones are (shots are rare, frames are many).
    bool lazy_ = false;
    uint64_t posedIn_ = 0;  // the world's pose epoch it was posed in
    // Just rebuilt: the next sync takes every member, so joints are built
    // from the bodies where their bones are.
    bool fresh_ = true;
    float reach_ = 0.0f;
    uint64_t boundsSeen_ = 0;
    uint64_t anchorScaleSeen_ = 0;
    // The transforms between the colliders and the first member, marked.
    std::vector<Ref<GameObject>> boundParts_;
    // What a sync of a group posed on demand reads, packed.
    struct Part {
        Collider* collider;
        Vec3 center;  // as reach_ was measured
    };
    std::vector<Part> parts_;
};

}  // namespace vantage
