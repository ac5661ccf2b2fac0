#include "engine/physics/BodyGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

BodyGroup::BodyGroup() {
    world_ = &PhysicsWorld::get();
    world_->addGroup(*this);
    info_.moving = true;
    info_.group = true;
    info_.bodyGroup = this;
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, world_->emptyShape());
    body_ = std::make_unique<btRigidBody>(ci);
    body_->setUserPointer(&info_);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Never simulated: the world keeps its loose box (PhysicsWorld::updateAabb).
    body_->forceActivationState(DISABLE_SIMULATION);
}

BodyGroup::~BodyGroup() {
    clear();
    releaseBounds();
    if (world_) {
        leaveWorld();
        world_->removeGroup(*this);
    }
}

void BodyGroup::detach() {
    if (inWorld_ && world_) world_->removeObject(*body_);
    inWorld_ = false;
    world_ = nullptr;
}

Vec3 BodyGroup::velocity() const {
    return toVec(body_->getLinearVelocity());
}

void BodyGroup::leaveWorld() {
    if (!inWorld_) return;
    inWorld_ = false;
    // Contacts are kept under the limbs' own bodies, so they carry over.
    world_->removeObject(*body_);
}

void BodyGroup::list() {
    if (world_ && pendingSlot_ < 0) world_->listGroup(*this);
}

void BodyGroup::gather(std::vector<Ref<Rigidbody>> bodies) {
    candidates_ = std::move(bodies);
    list();
}

void BodyGroup::takeCandidates() {
    int layer = members_.empty() ? -1 : members_.front()->gameObject().layer();
    for (const Ref<Rigidbody>& ref : candidates_) {
        Rigidbody* r = ref.get();
        if (!r || !r->body() || !r->body()->getBroadphaseHandle() || !r->isKinematic() ||
            r->group())
            continue;
        const int l = r->gameObject().layer();
        if (layer < 0) layer = l;
        if (l == layer) join(*r);
    }
    candidates_.clear();
}

void BodyGroup::join(Rigidbody& r) {
    members_.push_back(&r);
    r.setGroup(this);
    world_->removeObject(*r.body());
    for (Joint* j : r.joints())
        j->updatePresence(world_->dynamicsWorld());
    stale_ = true;
}

void BodyGroup::remove(Rigidbody& r, bool leaving) {
    const auto it = std::find(members_.begin(), members_.end(), &r);
    if (it == members_.end()) return;
    members_.erase(it);
    r.setGroup(nullptr, preStepVelocity_);
    shapesChanged();
    if (!world_) return;
    // A body going out takes its joints down with it; only one that stays
    // brings them back to the solver.
    if (!r.leaving())
        for (Joint* j : r.joints())
            j->updatePresence(world_->dynamicsWorld());
    if (leaving) return;
    if (btRigidBody* own = r.body()) {
        // From where its bone is; no jump for Bullet's kinematic velocity.
        r.takeTransformPose();
        own->setInterpolationWorldTransform(own->getWorldTransform());
        world_->addObject(*own);
    }
}

void BodyGroup::clear() {
    candidates_.clear();
    while (!members_.empty()) {
        Rigidbody* r = members_.back();
        // One going out with its object waits for its own onDisable.
        remove(*r, !r->isActiveAndEnabled());
    }
}

void BodyGroup::memberMoved() {
    moved_ = true;
    placed_ = false;
    list();
}

void BodyGroup::partMoved(Rigidbody& member) {
    if (!stale_)
        for (Child& c : children_)
            if (c.member == &member) c.local = member.compound()->getChildTransform(c.index);
    memberMoved();
}

void BodyGroup::syncMembers(PhysicsWorld& world, float dt, uint32_t pass) {
    syncedPass_ = pass;
    if (lazy_ && !fresh_ && !stale_ && inWorld_ && candidates_.empty() && syncLazily(world, dt))
        return;
    // Copies: a sync may change the make-up (a collider turned trigger, a
    // bone turned dynamic); whoever left is synced all the same, once more
    // is harmless.
    syncing_ = members_;
    syncingParts_.clear();
    if (stale_) {
        for (Rigidbody* m : syncing_)
            syncingParts_.insert(syncingParts_.end(), m->colliders().begin(), m->colliders().end());
    } else {
        // The compound holds every member's colliders in that order; its
        // list is at hand, the members' are not.
        for (const Child& c : children_)
            syncingParts_.push_back(c.collider);
    }
    for (Collider* c : syncingParts_) {
        c->sync(world);
        world.takeOffChangedList(c->watch());
    }
    for (Rigidbody* m : syncing_) {
        m->sync(world, dt);
        world.takeOffChangedList(m->watch());
    }
    if (moved_ && inWorld_ && !stale_ && candidates_.empty() && !placed_) {
        placeChildren();
        placed_ = true;
    }
    if (!stale_) fresh_ = false;
}

bool BodyGroup::syncLazily(PhysicsWorld& world, float dt) {
    // Shapes are checked at every sync: a change rebuilds the group (at the
    // settle, so the list stays as it is until then).
    bool recentred = false;
    for (const Part& p : parts_) {
        p.collider->syncShape(world);
        recentred = recentred || (!stale_ && p.collider->center != p.center);
    }
    if (stale_) return true;  // rebuilt at the settle
    Rigidbody* first = members_.front();
    if (recentred || Transform::boundsVersion() != boundsSeen_ ||
        first->transform().scaleVersion() != anchorScaleSeen_) {
        measure();
        if (!lazy_) return false;
        moved_ = true;
        placed_ = false;
        list();
    }
    first->sync(world, dt);
    world.takeOffChangedList(first->watch());
    return true;
}

void BodyGroup::shapesChanged() {
    releaseBounds();
    stale_ = true;
    if (world_) leaveWorld();
    list();
}

void BodyGroup::settle() {
    if (!world_) return;
    if (!candidates_.empty()) takeCandidates();
    if (stale_) {
        rebuild();
    } else if (moved_ && inWorld_) {
        if (placed_) {
            world_->updateAabb(*body_);  // placed by a sync of every member
        } else if (lazy_) {
            placeAnchor();
        } else {
            placeChildren();
            world_->updateAabb(*body_);
        }
    }
    moved_ = false;
    placed_ = false;
}

void BodyGroup::rebuild() {
    stale_ = false;
    placed_ = false;
    leaveWorld();
    children_.clear();
    auto next = std::make_unique<btCompoundShape>(false);
    for (Rigidbody* m : members_) {
        btCompoundShape* own = m->compound();
        if (!own) continue;
        for (int i = 0; i < own->getNumChildShapes(); ++i) {
            next->addChildShape(btTransform::getIdentity(), own->getChildShape(i));
            children_.push_back({own->getChildTransform(i), m,
                                 static_cast<Collider*>(own->getChildShape(i)->getUserPointer()),
                                 i});
        }
    }
    if (children_.empty()) {
        body_->setCollisionShape(world_->emptyShape());
        compound_.reset();
        return;
    }
    body_->setCollisionShape(next.get());
    compound_ = std::move(next);
    info_.rigidbody = members_.front();
    fresh_ = true;
    measure();
    if (lazy_) {
        // Members' bodies may lag their bones; the bones themselves do not.
        body_->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                             toBt(members_.front()->transform().position())));
        posedIn_ = 0;
        pose();
    } else {
        placeChildren();
    }
    // A new make-up starts from rest rather than from the old reference's pose.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    world_->addObject(*body_);
    inWorld_ = true;
    // Whatever the pose it was built in, it stands in the box of all it can reach.
    if (lazy_) keepReachBox();
}

void BodyGroup::placeChildren() {
    // The group stands, unturned, where its first member is: Bullet's
    // kinematic motion is then the figure's walk, and each child costs one
    // product of poses.
    const btVector3 at = members_.front()->body()->getWorldTransform().getOrigin();
    btCompoundShapeChild* list = compound_->getChildList();
    for (size_t k = 0; k < children_.size(); ++k) {
        const Child& c = children_[k];
        // Written in place: a bumped revision would make Bullet drop the
        // contact algorithms of every pair each step.
        btTransform& pose = list[k].m_transform;
        pose = c.member->body()->getWorldTransform() * c.local;
        pose.getOrigin() -= at;
    }
    compound_->recalculateLocalAabb();
    body_->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
}

void BodyGroup::placeAnchor() {
    body_->setWorldTransform(btTransform(
        btQuaternion::getIdentity(), members_.front()->body()->getWorldTransform().getOrigin()));
    keepReachBox();
}

void BodyGroup::keepReachBox() {
    const btVector3& at = body_->getWorldTransform().getOrigin();
    const btVector3 r(reach_, reach_, reach_);
    world_->keepBox(*body_, at - r, at + r);
}

void BodyGroup::pose() {
    // Placed at every sync unless lazy.
    if (!lazy_ || !compound_ || !world_ || posedIn_ == world_->poseEpoch()) return;
    posedIn_ = world_->poseEpoch();
    // Relative to where the group stands: the children are where their
    // bones are now, the animation of this frame included.
    const btVector3 at = body_->getWorldTransform().getOrigin();
    btCompoundShapeChild* list = compound_->getChildList();
    for (size_t k = 0; k < children_.size(); ++k) {
        Vec3 p;
        Quat q;
        children_[k].collider->shapePose(p, q);
        btTransform& pose = list[k].m_transform;
        pose = toBt(p, q);
        pose.getOrigin() -= at;
    }
    compound_->recalculateLocalAabb();
}

namespace {

// Bounds the stretch of a transform's world matrix: no length grows more.
float scaleBound(const Transform& t) {
    float s = 1.0f;
    for (const Transform* p = &t; p; p = p->parent()) {
        const Vec3 l = glm::abs(p->localScale());
        s *= std::max(l.x, std::max(l.y, l.z));
    }
    return s;
}

}  // namespace

void BodyGroup::measure() {
    releaseBounds();
    lazy_ = false;
    if (members_.empty() || children_.empty()) return;
    // Rotations keep lengths: however the bones turn, a part stays within
    // the sum of its chain's offsets from the first member. Positions and
    // scales below it are watched (boundsVersion), the first one's scale too.
    const Transform& anchor = members_.front()->transform();
    std::vector<const Transform*> parts;
    float reach = 0.0f;
    parts_.clear();
    for (const Child& c : children_) {
        const Transform* t = &c.collider->transform();
        parts_.push_back({c.collider, c.collider->center});
        btVector3 middle;
        btScalar radius;
        c.collider->shape()->getBoundingSphere(middle, radius);
        float r = glm::length(c.collider->center) * scaleBound(*t) + middle.length() + radius;
        for (const Transform* p = t; p != &anchor; p = p->parent()) {
            if (!p) return;  // not below the first member: posed at every sync
            const Transform* up = p->parent();
            r += glm::length(p->localPosition()) * (up ? scaleBound(*up) : 1.0f);
            parts.push_back(p);
        }
        reach = std::max(reach, r);
    }
    for (const Transform* p : parts) {
        const_cast<Transform*>(p)->setBoundsPart(true);
        boundParts_.emplace_back(&p->gameObject());
    }
    reach_ = reach;
    lazy_ = true;
    boundsSeen_ = Transform::boundsVersion();
    anchorScaleSeen_ = anchor.scaleVersion();
}

void BodyGroup::releaseBounds() {
    for (const Ref<GameObject>& ref : boundParts_)
        if (GameObject* g = ref.get()) g->transform().setBoundsPart(false);
    boundParts_.clear();
    lazy_ = false;
}

}  // namespace vantage
