#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btVector3;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace vantage {

class BodyGroup;
class CharacterController;
class Collider;
class Joint;
class Rigidbody;

// What a Bullet collision object stands for (its user pointer): either one
// collider of its own, or a rigid body whose compound holds its colliders.
struct BodyInfo {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool trigger = false;
    // Has a rigid body or is a character controller: can start contacts with statics.
    bool moving = false;
    bool dynamic = false;
    // A BodyGroup: its compound's children belong to different bodies.
    bool group = false;
    // That group, which poses its children when a query first reaches it.
    BodyGroup* bodyGroup = nullptr;
};

// A collider's or a body's watch on its Transform: the world syncs, after
// the first sync of a frame, only the ones whose Transform changed.
struct PhysicsWatch : TransformWatcher {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

// A sweep result of a convex shape through the world.
struct SweepHit {
    float fraction = 1.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    const btCollisionObject* object = nullptr;
};

// The physics engine system (Bullet): owns the dynamics world, steps it once
// per fixed step, keeps bodies and Transforms in step and delivers trigger and
// collision events. Transforms moved by game code are read once per step and
// before the first query of each frame; call syncTransforms() to force it.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, created on first use.
    static PhysicsWorld& get();
    // The current engine's world if there is one.
    static PhysicsWorld* find();

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider on the ray once, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

    // Sweeps `shape` from `from` to `to` (upright), ignoring `self`, triggers and
    // layers that do not collide with `layer`.
    std::optional<SweepHit> sweep(const btConvexShape& shape, Vec3 from, Vec3 to,
                                  const btCollisionObject* self, int layer);
    // Smallest push that moves `self` (a shape placed at `position`) out of
    // solid geometry, or zero.
    Vec3 penetrationPush(btCollisionObject& self, Vec3 position, int layer);

    // One simulation step of `dt` seconds with its events (the FixedStep hook).
    void step(float dt);
    void syncTransforms();
    // Syncs once per frame, before its first query.
    void prepare();

    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
    size_t colliderCount() const { return colliders_.size(); }

    // Component side: each call costs the component alone.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& r);
    void removeRigidbody(Rigidbody& r);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void addGroup(BodyGroup& g);
    void removeGroup(BodyGroup& g);
    // A group to settle before the next step or query.
    void listGroup(BodyGroup& g);
    // A body joined or left a group; the passes then skip it (and its
    // compound's colliders) or take it again.
    void noteGroup(Rigidbody& r);
    // A collider's place in a compound changed.
    void noteGrouped(Collider& c);
    // A group synced this watcher's owner; the end of the sync need not.
    void takeOffChangedList(PhysicsWatch& w);
    // Brings one body and its colliders up to date (a ragdoll switching over).
    void syncBody(Rigidbody& r);
    // The enabled rigid body on `c`'s object or its nearest ancestor with one.
    static Rigidbody* bodyFor(const Collider& c);
    // Drops the contact records of an object leaving the world.
    void forgetContacts(const btCollisionObject* object);
    void addObject(btCollisionObject& object);
    void removeObject(btCollisionObject& object);
    void updateAabb(btCollisionObject& object);
    // Keeps the loose box of a kinematic object around [lo, hi].
    void keepBox(btCollisionObject& object, const btVector3& lo, const btVector3& hi);
    // Resolves which collider of `object` was struck (child index for compounds).
    static Collider* colliderOf(const btCollisionObject& object, int childIndex);
    btCollisionShape* emptyShape() const { return emptyShape_.get(); }
    // Bumped by every sync and as the animation begins: a group posed in an
    // older epoch poses its children again when a query reaches it.
    uint64_t poseEpoch() const { return poseEpoch_; }

private:
    struct ContactPair {
        const btCollisionObject* a;
        const btCollisionObject* b;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        bool trigger;
    };
    struct PairKeyHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 ^ std::hash<const void*>()(p.second);
        }
    };
    static RaycastHit fillHit(Vec3 origin, Vec3 dir, float distance, Vec3 normal,
                              Collider& collider);
    // Calls visit(collider, ShapeRayHit) for every collider the ray enters.
    template <typename Visit>
    void castRay(Vec3 origin, Vec3 dir, float reach, uint32_t layerMask, QueryTriggers triggers,
                 Visit&& visit);
    // After a re-parenting anywhere: colliders and bodies find their place again.
    void rebindAll();
    void syncIfStale();
    // The later syncs of a frame: only what moved since the last one, in the
    // order a full sync would take them.
    void syncChanged();
    void clearChanged();
    void renumberBodies(size_t from);
    // Bodies and joints join and leave in O(1): joiners wait in a list and
    // leavers leave a hole, both settled once at the next sync.
    void settleBodies();
    void writeBack();
    void collectContacts();
    void refreshAllProxies();
    void keepLooseBox(btCollisionObject& object);
    void settleGroups();
    void stopListing();

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix_;
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> emptyShape_;

    std::vector<Collider*> colliders_;
    // Beside colliders_: the collider is part of a grouped body, synced by
    // its group. Beside bodies_: the group a body stands in. The passes read
    // these instead of every collider and body.
    std::vector<uint8_t> colliderGrouped_;
    std::vector<Rigidbody*> bodies_;
    std::vector<BodyGroup*> bodyGroups_;
    uint32_t syncPass_ = 0;
    std::vector<Rigidbody*> joining_;
    bool bodyHoles_ = false;
    std::vector<Joint*> joints_;
    bool jointHoles_ = false;
    std::vector<BodyGroup*> groups_;
    std::vector<BodyGroup*> pendingGroups_;
    std::vector<TransformWatcher*> changed_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    uint64_t seenHierarchy_ = 0;
    // Inside step(): Bullet refreshes the boxes of awake objects itself.
    bool stepping_ = false;
    int64_t syncedFrame_ = -1;
    uint64_t poseEpoch_ = 1;
    // Moves are no longer listed: the next step syncs everything.
    bool listingStopped_ = false;
    std::vector<ContactPair> contacts_;
    std::unordered_set<std::pair<const void*, const void*>, PairKeyHash> contactKeys_;
    Engine::HookId hook_ = 0;
    Engine::HookId quietHook_ = 0;
};

}  // namespace vantage
