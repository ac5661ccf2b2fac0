#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/BodyGroup.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeRay.h"

namespace vantage {
namespace {

// Marks a body's slot as an index into the joiners.
constexpr size_t kJoining = size_t(1) << (sizeof(size_t) * 8 - 1);

// Bullet wants finite rays; this is far beyond any level.
constexpr float kMaxRayLength = 1.0e5f;

const BodyInfo* infoOf(const btCollisionObject* o) {
    return o ? static_cast<const BodyInfo*>(o->getUserPointer()) : nullptr;
}

// The layer that filters a whole collision object.
int objectLayer(const BodyInfo& info) {
    if (info.collider) return info.collider->gameObject().layer();
    if (info.rigidbody) return info.rigidbody->gameObject().layer();
    return 0;
}

// Kinematic bodies are never simulated by Bullet (it would box them every
// step); the world keeps a loose box for each instead, set again only when
// the body leaves it. This much room on each side lets a walking limb stay
// in its box for a dozen steps or more.
constexpr btScalar kLooseMargin = 0.5f;

bool keepsOwnBox(const btCollisionObject& o) {
    return o.getActivationState() == DISABLE_SIMULATION;
}

// A living figure's parts are posed when something first reaches it.
void poseParts(const btCollisionObject* o) {
    if (const BodyInfo* info = infoOf(o); info && info->bodyGroup) info->bodyGroup->pose();
}

// Bullet meets two objects only if one is awake; a kinematic body counts as
// awake, so a limb walking into a resting body still touches and wakes it.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive() && !keepsOwnBox(*a) && !keepsOwnBox(*b)) return false;
        if (!(a->checkCollideWith(b) && b->checkCollideWith(a))) return false;
        poseParts(a);
        poseParts(b);
        return true;
    }
};

// The kinds of object as far as pairing goes, kept in each broadphase entry
// (its filter group and mask) so that most pairs the rule below turns down,
// a limb with its neighbours or the ground, are turned down without reading
// the objects themselves.
enum PairKind : int {
    kStaticKind = 1,
    kMovingKind = 2,  // kinematic bodies, colliders that move on their own
    kDynamicKind = 4,
    kStaticTriggerKind = 8,
    kMovingTriggerKind = 16,
    kEveryKind = 31,
};

int pairKindOf(const BodyInfo& info) {
    if (info.trigger) return info.moving ? kMovingTriggerKind : kStaticTriggerKind;
    if (info.dynamic) return kDynamicKind;
    return info.moving ? kMovingKind : kStaticKind;
}

int pairMaskOf(int kind) {
    switch (kind) {
        case kStaticKind:
            return kDynamicKind | kMovingTriggerKind;
        case kMovingKind:
            return kDynamicKind | kStaticTriggerKind | kMovingTriggerKind;
        case kStaticTriggerKind:
            return kMovingKind | kDynamicKind | kMovingTriggerKind;
        default:
            return kEveryKind;
    }
}

struct LayerFilter : btOverlapFilterCallback {
    const PhysicsWorld& world;
    explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const BodyInfo* i0 = infoOf(o0);
        const BodyInfo* i1 = infoOf(o1);
        if (!i0 || !i1) return false;
        // Statics never meet statics; a trigger needs something that moves.
        if (i0->trigger || i1->trigger) {
            if (!i0->moving && !i1->moving) return false;
        } else if (!i0->dynamic && !i1->dynamic) {
            return false;
        }
        if (!world.layersCollide(objectLayer(*i0), objectLayer(*i1))) return false;
        return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
    }
};

// Which objects a query sees: layers in `mask` (a compound's parts each by
// their own layer when `perPart`), trigger volumes only when asked, never `self`.
struct QueryFilter {
    uint32_t mask = kAllLayers;
    bool triggers = false;
    bool perPart = false;
    const btCollisionObject* self = nullptr;

    bool sees(const btCollisionObject* o) const {
        const BodyInfo* info = infoOf(o);
        if (!info || o == self || (info->trigger && !triggers)) return false;
        if (perPart && !info->collider) return info->rigidbody != nullptr;
        return (mask & layerBit(objectLayer(*info))) != 0;
    }
    // Ray casts pass through colliders that are no ray target; sweeps and
    // contacts still meet them.
    bool rays = false;
    bool sees(const Collider& c) const {
        if (rays && !c.raycastTarget) return false;
        return (mask & layerBit(c.gameObject().layer())) != 0;
    }
};

// Hands every object whose broadphase box the segment crosses to `visit`.
template <typename Visit>
struct BroadphaseRay : btBroadphaseRayCallback {
    Visit& visit;
    BroadphaseRay(btVector3 from, btVector3 to, Visit& v) : visit(v) {
        btVector3 dir = (to - from).normalized();
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 direction;
    SweepHit best;
    SweepCallback(QueryFilter f, btVector3 d) : filter(f), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.sees(o)) return false;
        poseParts(o);
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Surfaces we are already leaving do not block.
        if (n.dot(direction) > 0) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        if (n.length2() > 0) n.normalize();
        best = {r.m_hitFraction, toVec(r.m_hitPointLocal), toVec(n), r.m_hitCollisionObject};
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    explicit PenetrationCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.sees(o)) return false;
        poseParts(o);
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from B towards A.
        const bool selfIsA = a->getCollisionObject() == filter.self;
        push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
};

// Whom a contact is with: a group's limb counts as the limb's own body, so
// each limb meets a zone once, as it would standing in the world alone, and
// a contact carries over when the limb joins or leaves the group.
const btCollisionObject* contactSide(const btCollisionObject* o, const Collider* c) {
    const BodyInfo* info = infoOf(o);
    if (!info || !info->group || !c || !c->compoundOwner()) return o;
    return c->compoundOwner()->body();
}

std::pair<const void*, const void*> pairKey(const btCollisionObject* a,
                                            const btCollisionObject* b) {
    return a < b ? std::make_pair<const void*, const void*>(a, b)
                 : std::make_pair<const void*, const void*>(b, a);
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    layerMatrix_.fill(kAllLayers);
    // Bullet's pools are made and touched whole up front (4096 of each by
    // default, 4.4 MB); the shipped levels use at most 146 contact manifolds
    // and 439 pair algorithms. Past its pool Bullet takes from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    // Statics are refreshed when they move; no need to touch all of them each step.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<LayerFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();
    Transform::setListing(true);
    if (Engine::exists()) {
        hook_ = Engine::current().addHook(
            Phase::FixedStep, [this] { step(Time::fixedDeltaTime()); }, -100);
        // The frame's steps are done: whatever moves from here on (the
        // walk, the animation) is read by the next frame's full sync, so it
        // is not listed. Before every other animation hook.
        quietHook_ = Engine::current().addHook(
            Phase::Animation, [this] { stopListing(); }, std::numeric_limits<int>::min());
    }
}

void PhysicsWorld::stopListing() {
    listingStopped_ = true;
    ++poseEpoch_;
    Transform::setListing(false);
}

PhysicsWorld::~PhysicsWorld() {
    Transform::setListing(true);
    if (hook_ && Engine::exists()) Engine::current().removeHook(hook_);
    if (quietHook_ && Engine::exists()) Engine::current().removeHook(quietHook_);
    // Components normally leave first; detach whatever is still here.
    for (Joint* j : joints_)
        if (j) {
            j->destroyConstraint(*world_);
            j->setWorldSlot(-1);
        }
    joints_.clear();
    for (BodyGroup* g : groups_)
        g->detach();
    groups_.clear();
    pendingGroups_.clear();
    for (Collider* c : colliders_) {
        c->unbind(*this);
        c->setWorldSlot(-1);
        c->transform().removeWatcher(c->watch());
    }
    colliders_.clear();
    settleBodies();
    for (Rigidbody* r : bodies_) {
        if (r->body() && r->body()->getBroadphaseHandle()) world_->removeRigidBody(r->body());
        r->transform().removeWatcher(r->watch());
    }
    bodies_.clear();
}

PhysicsWorld& PhysicsWorld::get() {
    return Engine::current().services().getOrCreate<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::find() {
    return Engine::exists() ? Engine::current().services().find<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    settleBodies();
    for (Rigidbody* r : bodies_)
        r->refreshGravity();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("setLayerCollision: layers must be 0..31, got ", a, " and ", b);
        return;
    }
    const uint32_t before = layerMatrix_[a];
    if (collide) {
        layerMatrix_[a] |= layerBit(b);
        layerMatrix_[b] |= layerBit(a);
    } else {
        layerMatrix_[a] &= ~layerBit(b);
        layerMatrix_[b] &= ~layerBit(a);
    }
    if (before != layerMatrix_[a]) refreshAllProxies();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[a] & layerBit(b)) != 0;
}

void PhysicsWorld::refreshAllProxies() {
    // Pairs are filtered when they form; start them over under the new table.
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        world_->refreshBroadphaseProxy(objects[i]);
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int childIndex) {
    const BodyInfo* info = infoOf(&object);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    if (childIndex < 0 || childIndex >= n) childIndex = n == 1 ? 0 : -1;
    if (childIndex < 0) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

// ---- registration -----------------------------------------------------------

Rigidbody* PhysicsWorld::bodyFor(const Collider& c) {
    const TypeInfo& bodyType = ComponentAccess::registered<Rigidbody>();
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (&comp->type() == &bodyType) {
                auto* rb = static_cast<Rigidbody*>(comp.get());
                if (rb->body() && !rb->leaving()) return rb;
            }
    return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.worldSlot() >= 0) return;
    c.setWorldSlot(int(colliders_.size()));
    colliders_.push_back(&c);
    colliderGrouped_.push_back(0);
    c.transform().addWatcher(c.watch(), changed_);
    c.bind(*this, bodyFor(c));
}

void PhysicsWorld::removeCollider(Collider& c) {
    const int slot = c.worldSlot();
    if (slot < 0) return;
    Collider* last = colliders_.back();
    colliders_[size_t(slot)] = last;
    colliderGrouped_[size_t(slot)] = colliderGrouped_.back();
    last->setWorldSlot(slot);
    colliders_.pop_back();
    colliderGrouped_.pop_back();
    c.setWorldSlot(-1);
    c.transform().removeWatcher(c.watch());
    c.unbind(*this);
}

void PhysicsWorld::addRigidbody(Rigidbody& r) {
    r.setDepth(depthOf(r.transform()));
    r.setSlot(kJoining | joining_.size());
    joining_.push_back(&r);
    r.transform().addWatcher(r.watch(), changed_);
    // Colliders already here whose nearest body this now is.
    for (Collider* c : r.gameObject().getComponentsInChildren<Collider>(true))
        if (c->worldSlot() >= 0 && c->attachedRigidbody() != &r && bodyFor(*c) == &r)
            c->bind(*this, &r);
}

void PhysicsWorld::removeRigidbody(Rigidbody& r) {
    r.setLeaving(true);
    if (BodyGroup* g = r.group()) g->remove(r, true);
    const std::vector<Joint*> joints = r.joints();
    for (Joint* j : joints)
        j->destroyConstraint(*world_);
    if (btRigidBody* body = r.body()) {
        forgetContacts(body);
        removeObject(*body);
    }
    const size_t slot = r.slot();
    std::vector<Rigidbody*>& list = slot & kJoining ? joining_ : bodies_;
    if (const size_t at = slot & ~kJoining; at < list.size() && list[at] == &r) {
        list[at] = nullptr;
        if (!(slot & kJoining)) bodyGroups_[at] = nullptr;
        bodyHoles_ = true;
    }
    r.transform().removeWatcher(r.watch());
    const std::vector<Collider*> members = r.members();
    for (Collider* c : members) {
        // One going out with its object waits for its own onDisable.
        if (c->isActiveAndEnabled())
            c->bind(*this, bodyFor(*c));
        else
            c->unbind(*this);
    }
    r.setLeaving(false);
}

void PhysicsWorld::syncBody(Rigidbody& r) {
    const std::vector<Collider*> members = r.members();
    for (Collider* c : members)
        c->sync(*this);
    r.sync(*this, Time::fixedDeltaTime());
}

void PhysicsWorld::addJoint(Joint& j) {
    if (j.worldSlot() >= 0) return;
    j.setWorldSlot(int(joints_.size()));
    joints_.push_back(&j);
}

void PhysicsWorld::removeJoint(Joint& j) {
    j.destroyConstraint(*world_);
    const int slot = j.worldSlot();
    if (slot < 0 || size_t(slot) >= joints_.size() || joints_[size_t(slot)] != &j) return;
    // A hole keeps the others' order (they are built in it); filled at the next sync.
    joints_[size_t(slot)] = nullptr;
    jointHoles_ = true;
    j.setWorldSlot(-1);
}

void PhysicsWorld::addGroup(BodyGroup& g) {
    g.setWorldSlot(int(groups_.size()));
    groups_.push_back(&g);
}

void PhysicsWorld::removeGroup(BodyGroup& g) {
    if (const int at = g.pendingSlot(); at >= 0) {
        pendingGroups_[size_t(at)] = nullptr;
        g.setPendingSlot(-1);
    }
    const int slot = g.worldSlot();
    if (slot < 0) return;
    BodyGroup* last = groups_.back();
    groups_[size_t(slot)] = last;
    last->setWorldSlot(slot);
    groups_.pop_back();
    g.setWorldSlot(-1);
}

void PhysicsWorld::listGroup(BodyGroup& g) {
    if (g.pendingSlot() >= 0) return;
    g.setPendingSlot(int(pendingGroups_.size()));
    pendingGroups_.push_back(&g);
}

void PhysicsWorld::noteGroup(Rigidbody& r) {
    const size_t slot = r.slot();
    if (!(slot & kJoining) && slot < bodies_.size() && bodies_[slot] == &r)
        bodyGroups_[slot] = r.group();
    for (Collider* c : r.colliders())
        noteGrouped(*c);
}

void PhysicsWorld::noteGrouped(Collider& c) {
    const int slot = c.worldSlot();
    if (slot < 0 || size_t(slot) >= colliders_.size() || colliders_[size_t(slot)] != &c) return;
    const Rigidbody* owner = c.compoundOwner();
    colliderGrouped_[size_t(slot)] = owner && owner->group();
}

void PhysicsWorld::takeOffChangedList(PhysicsWatch& w) {
    // Mostly nothing is listed at a frame's first sync; then no watcher is read.
    if (changed_.empty() || w.listed < 0 || w.list != &changed_) return;
    changed_[size_t(w.listed)] = nullptr;
    Transform::unlist(w);
}

void PhysicsWorld::settleGroups() {
    // A settle may list nothing new, but index, not iterators, in case it does.
    for (size_t i = 0; i < pendingGroups_.size(); ++i)
        if (BodyGroup* g = pendingGroups_[i]) {
            g->setPendingSlot(-1);
            g->settle();
        }
    pendingGroups_.clear();
}

void PhysicsWorld::updateAabb(btCollisionObject& object) {
    // The step about to run boxes every awake object anyway.
    if (stepping_ && object.isActive()) return;
    if (keepsOwnBox(object)) {
        keepLooseBox(object);
        return;
    }
    world_->updateSingleAabb(&object);
}

void PhysicsWorld::keepLooseBox(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    keepBox(object, lo, hi);
}

void PhysicsWorld::keepBox(btCollisionObject& object, const btVector3& shapeLo,
                           const btVector3& shapeHi) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // The same box Bullet would give it, contact threshold included.
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                          gContactBreakingThreshold);
    const btVector3 lo = shapeLo - reach;
    const btVector3 hi = shapeHi + reach;
    // A box gone wild (not finite, or vast) keeps its last place.
    if (!((hi - lo).length2() < btScalar(1e12))) return;
    const btVector3& haveLo = proxy->m_aabbMin;
    const btVector3& haveHi = proxy->m_aabbMax;
    if (haveLo.x() <= lo.x() && haveLo.y() <= lo.y() && haveLo.z() <= lo.z() &&
        hi.x() <= haveHi.x() && hi.y() <= haveHi.y() && hi.z() <= haveHi.z())
        return;
    const btVector3 room(kLooseMargin, kLooseMargin, kLooseMargin);
    broadphase_->setAabb(proxy, lo - room, hi + room, dispatcher_.get());
}

void PhysicsWorld::addObject(btCollisionObject& object) {
    // An object's kind only changes while it is out of the world.
    const BodyInfo* info = infoOf(&object);
    const int kind = info ? pairKindOf(*info) : kEveryKind;
    const int mask = info ? pairMaskOf(kind) : kEveryKind;
    if (auto* body = btRigidBody::upcast(&object))
        world_->addRigidBody(body, kind, mask);
    else
        world_->addCollisionObject(&object, kind, mask);
}

void PhysicsWorld::removeObject(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    if (auto* body = btRigidBody::upcast(&object))
        world_->removeRigidBody(body);
    else
        world_->removeCollisionObject(&object);
}

void PhysicsWorld::forgetContacts(const btCollisionObject* object) {
    std::erase_if(contacts_, [&](const ContactPair& p) {
        if (p.a != object && p.b != object) return false;
        contactKeys_.erase(pairKey(p.a, p.b));
        return true;
    });
}

// ---- keeping Bullet and the Transforms in step -------------------------------

void PhysicsWorld::rebindAll() {
    seenHierarchy_ = Transform::hierarchyVersion();
    settleBodies();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (Rigidbody* want = bodyFor(*c); want != c->attachedRigidbody()) c->bind(*this, want);
    }
    for (Rigidbody* r : bodies_)
        r->setDepth(depthOf(r->transform()));
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->depth() < b->depth();
    });
    renumberBodies(0);
}

void PhysicsWorld::settleBodies() {
    if (jointHoles_) {
        std::erase(joints_, nullptr);
        for (size_t i = 0; i < joints_.size(); ++i)
            joints_[i]->setWorldSlot(int(i));
        jointHoles_ = false;
    }
    if (!bodyHoles_ && joining_.empty()) return;
    if (bodyHoles_) {
        std::erase(bodies_, nullptr);
        std::erase(joining_, nullptr);
    }
    bodyHoles_ = false;
    if (!joining_.empty()) {
        // Parents first, so a child's written pose is not moved again by its
        // parent; a joiner goes after the bodies of its depth already here,
        // as if each had been put in its place when it came.
        std::stable_sort(
            joining_.begin(), joining_.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->depth() < b->depth(); });
        std::vector<Rigidbody*> merged;
        merged.reserve(bodies_.size() + joining_.size());
        std::merge(bodies_.begin(), bodies_.end(), joining_.begin(), joining_.end(),
                   std::back_inserter(merged),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->depth() < b->depth(); });
        bodies_.swap(merged);
        joining_.clear();
    }
    renumberBodies(0);
}

void PhysicsWorld::renumberBodies(size_t from) {
    bodyGroups_.resize(bodies_.size());
    for (size_t i = from; i < bodies_.size(); ++i) {
        bodies_[i]->setSlot(i);
        bodyGroups_[i] = bodies_[i]->group();
    }
}

void PhysicsWorld::clearChanged() {
    for (TransformWatcher* w : changed_)
        if (w) {
            Transform::unlist(*w);
            auto* p = static_cast<PhysicsWatch*>(w);
            // Taken off the list clean, so its next change lists it again.
            (p->collider ? p->collider->transform() : p->body->transform()).version();
        }
    changed_.clear();
}

void PhysicsWorld::syncChanged() {
    ++poseEpoch_;
    settleBodies();
    if (seenHierarchy_ != Transform::hierarchyVersion()) rebindAll();
    settleGroups();
    dirtyColliders_.clear();
    dirtyBodies_.clear();
    for (TransformWatcher* w : changed_) {
        if (!w) continue;
        Transform::unlist(*w);
        auto* p = static_cast<PhysicsWatch*>(w);
        if (p->collider)
            dirtyColliders_.push_back(p->collider);
        else
            dirtyBodies_.push_back(p->body);
    }
    changed_.clear();
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end(),
              [](const Collider* a, const Collider* b) { return a->worldSlot() < b->worldSlot(); });
    std::sort(dirtyBodies_.begin(), dirtyBodies_.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->slot() < b->slot(); });
    // Each sync reads its Transform, so it leaves the list clean.
    for (Collider* c : dirtyColliders_)
        c->sync(*this);
    const float dt = Time::fixedDeltaTime();
    for (Rigidbody* r : dirtyBodies_)
        r->sync(*this, dt);
    for (Joint* j : joints_)
        if (j) j->buildConstraint(*world_);
    settleGroups();
}

void PhysicsWorld::syncTransforms() {
    syncedFrame_ = Time::frameCount();
    ++poseEpoch_;
    listingStopped_ = false;
    Transform::setListing(true);
    settleBodies();
    if (seenHierarchy_ != Transform::hierarchyVersion()) rebindAll();
    // Bones joining a group leave the world before they move (no broadphase
    // work for them) and before their joints are built (kept out of the
    // solver, whose list Bullet searches to take one out).
    settleGroups();
    // A grouped body's colliders are synced by its group, when the pass
    // below comes to the first of its members.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (!colliderGrouped_[i]) colliders_[i]->sync(*this);
    const float dt = Time::fixedDeltaTime();
    const uint32_t pass = ++syncPass_;
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (BodyGroup* g = bodyGroups_[i]) {
            if (g->syncedPass() != pass) g->syncMembers(*this, dt, pass);
            continue;
        }
        bodies_[i]->sync(*this, dt);
    }
    for (Joint* j : joints_)
        if (j) j->buildConstraint(*world_);
    settleGroups();
    clearChanged();
}

void PhysicsWorld::syncIfStale() {
    if (syncedFrame_ != Time::frameCount()) syncTransforms();
    // A group whose make-up changed since is out of the world until settled.
    if (!pendingGroups_.empty()) settleGroups();
}

void PhysicsWorld::prepare() {
    syncIfStale();
}

void PhysicsWorld::writeBack() {
    // Grouped bodies are kinematic: nothing to write.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i] && !bodyGroups_[i]) bodies_[i]->writeBack();
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    stepping_ = true;
    // A query or a step this frame synced everything; only later moves are
    // left, unless they were no longer listed.
    if (syncedFrame_ == Time::frameCount() && !listingStopped_)
        syncChanged();
    else
        syncTransforms();
    stepping_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i] && !bodyGroups_[i]) bodies_[i]->beforeStep();
    for (BodyGroup* g : groups_)
        g->beforeStep();
    world_->stepSimulation(dt, 0);
    writeBack();
    collectContacts();
}

// ---- events -------------------------------------------------------------------

namespace {

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct Event {
    EventKind kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Collision collision;
};

Vec3 velocityOf(const Collider& c) {
    Rigidbody* r = c.attachedRigidbody();
    return r ? r->velocityBeforeStep() : Vec3(0.0f);
}

Collision describeOther(Collider& other, std::vector<ContactPoint> contacts, Vec3 relative) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
    c.contacts = std::move(contacts);
    c.relativeVelocity = relative;
    return c;
}

void deliverTo(GameObject& target, const Event& e) {
    std::vector<Ref<Component>> receivers;
    for (const auto& comp : target.components())
        receivers.emplace_back(comp.get());
    for (const Ref<Component>& ref : receivers) {
        Component* comp = ref.get();
        Collider* other = e.other.get();
        if (!comp || !other || !comp->isActiveAndEnabled()) continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                comp->onTriggerEnter(*other);
                break;
            case EventKind::TriggerExit:
                comp->onTriggerExit(*other);
                break;
            case EventKind::CollisionEnter:
                comp->onCollisionEnter(e.collision);
                break;
        }
    }
}

void deliver(const Event& e) {
    Collider* self = e.self.get();
    if (!self || !e.other) return;
    GameObject* own = &self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    const Ref<GameObject> second = bodyObject != own ? bodyObject : nullptr;
    deliverTo(*own, e);
    if (GameObject* g = second.get()) deliverTo(*g, e);
}

}  // namespace

void PhysicsWorld::collectContacts() {
    std::vector<ContactPair> now;
    decltype(contactKeys_) nowKeys;
    std::vector<Event> events;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* b0 = m->getBody0();
        const btCollisionObject* b1 = m->getBody1();
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = colliderOf(*b0, first.m_index0);
        Collider* c1 = colliderOf(*b1, first.m_index1);
        if (!c0 || !c1) continue;
        const btCollisionObject* o0 = contactSide(b0, c0);
        const btCollisionObject* o1 = contactSide(b1, c1);
        const auto key = pairKey(o0, o1);
        if (!nowKeys.insert(key).second) continue;  // a compound's second child manifold
        const bool trigger = infoOf(b0)->trigger || infoOf(b1)->trigger;
        now.push_back({o0, o1, c0, c1, trigger});
        if (contactKeys_.count(key)) continue;
        if (trigger) {
            events.push_back({EventKind::TriggerEnter, c0, c1, {}});
            events.push_back({EventKind::TriggerEnter, c1, c0, {}});
            continue;
        }
        std::vector<ContactPoint> for0, for1;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            const Vec3 at = toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            const Vec3 normal = toVec(p.m_normalWorldOnB);
            for0.push_back({at, normal, p.getDistance()});
            for1.push_back({at, -normal, p.getDistance()});
        }
        const Vec3 relative = velocityOf(*c0) - velocityOf(*c1);
        events.push_back(
            {EventKind::CollisionEnter, c0, c1, describeOther(*c1, std::move(for0), relative)});
        events.push_back(
            {EventKind::CollisionEnter, c1, c0, describeOther(*c0, std::move(for1), -relative)});
    }
    for (const ContactPair& old : contacts_) {
        if (!old.trigger || nowKeys.count(pairKey(old.a, old.b))) continue;
        events.push_back({EventKind::TriggerExit, old.colliderA, old.colliderB, {}});
        events.push_back({EventKind::TriggerExit, old.colliderB, old.colliderA, {}});
    }
    contacts_ = std::move(now);
    contactKeys_ = std::move(nowKeys);
    for (const Event& e : events)
        deliver(e);
}

// ---- queries --------------------------------------------------------------------

RaycastHit PhysicsWorld::fillHit(Vec3 origin, Vec3 dir, float distance, Vec3 normal,
                                 Collider& collider) {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.collider = &collider;
    hit.rigidbody = collider.attachedRigidbody();
    hit.gameObject = &collider.gameObject();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
    return hit;
}

template <typename Visit>
void PhysicsWorld::castRay(Vec3 origin, Vec3 dir, float reach, uint32_t layerMask,
                           QueryTriggers triggers, Visit&& visit) {
    syncIfStale();
    const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, true, nullptr, true};
    auto onObject = [&](const btCollisionObject& object) {
        if (!filter.sees(&object)) return;
        const btCollisionShape* shape = object.getCollisionShape();
        const BodyInfo* info = infoOf(&object);
        if (info->collider) {
            if (!filter.sees(*info->collider)) return;
            if (auto h = rayEnter(object, *shape, object.getWorldTransform(), origin, dir, reach))
                visit(*info->collider, *h);
            return;
        }
        if (!shape->isCompound()) return;
        if (info->bodyGroup) info->bodyGroup->pose();
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* part = compound->getChildShape(i);
            auto* c = static_cast<Collider*>(part->getUserPointer());
            if (!c || !filter.sees(*c)) continue;
            const btTransform pose = object.getWorldTransform() * compound->getChildTransform(i);
            if (auto h = rayEnter(object, *part, pose, origin, dir, reach)) visit(*c, *h);
        }
    };
    BroadphaseRay<decltype(onObject)> cb(toBt(origin), toBt(origin + dir * reach), onObject);
    broadphase_->rayTest(toBt(origin), toBt(origin + dir * reach), cb);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const Vec3 dir = direction / len;
    Collider* nearest = nullptr;
    ShapeRayHit best;
    castRay(origin, dir, std::min(maxDistance, kMaxRayLength), layerMask, triggers,
            [&](Collider& c, const ShapeRayHit& h) {
                if (nearest && h.distance >= best.distance) return;
                nearest = &c;
                best = h;
            });
    if (!nearest) return std::nullopt;
    return fillHit(origin, dir, best.distance, best.normal, *nearest);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return out;
    const Vec3 dir = direction / len;
    castRay(origin, dir, std::min(maxDistance, kMaxRayLength), layerMask, triggers,
            [&](Collider& c, const ShapeRayHit& h) {
                out.push_back(fillHit(origin, dir, h.distance, h.normal, c));
            });
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

std::optional<SweepHit> PhysicsWorld::sweep(const btConvexShape& shape, Vec3 from, Vec3 to,
                                            const btCollisionObject* self, int layer) {
    const Vec3 d = to - from;
    if (glm::dot(d, d) < 1e-12f) return std::nullopt;
    if (layer < 0 || layer > 31) return std::nullopt;
    if (!pendingGroups_.empty()) settleGroups();
    SweepCallback cb({layerMatrix_[size_t(layer)], false, false, self}, toBt(d));
    const btQuaternion upright(0, 0, 0, 1);
    world_->convexSweepTest(&shape, btTransform(upright, toBt(from)),
                            btTransform(upright, toBt(to)), cb, 0.0f);
    if (!cb.best.object) return std::nullopt;
    return cb.best;
}

Vec3 PhysicsWorld::penetrationPush(btCollisionObject& self, Vec3 position, int layer) {
    if (layer < 0 || layer > 31) return Vec3(0.0f);
    if (!pendingGroups_.empty()) settleGroups();
    const btTransform saved = self.getWorldTransform();
    Vec3 total(0.0f);
    for (int i = 0; i < 4; ++i) {
        self.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), toBt(position + total)));
        PenetrationCallback cb({layerMatrix_[size_t(layer)], false, false, &self});
        world_->contactTest(&self, cb);
        if (cb.deepest <= 1e-4f) break;
        total += toVec(cb.push);
    }
    self.setWorldTransform(saved);
    return total;
}

}  // namespace vantage
