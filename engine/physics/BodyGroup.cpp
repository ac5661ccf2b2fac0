#include "engine/physics/BodyGroup.h"

#include <algorithm>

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
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, world_->emptyShape());
    body_ = std::make_unique<btRigidBody>(ci);
    body_->setUserPointer(&info_);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Never simulated: the world keeps its loose box (PhysicsWorld::updateAabb).
    body_->forceActivationState(DISABLE_SIMULATION);
}

BodyGroup::~BodyGroup() {
    clear();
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
        // It kept following its Transform; no jump for Bullet's kinematic velocity.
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
}

void BodyGroup::shapesChanged() {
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
        if (!placed_) placeChildren();
        world_->updateAabb(*body_);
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
    placeChildren();
    // A new make-up starts from rest rather than from the old reference's pose.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    world_->addObject(*body_);
    inWorld_ = true;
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

}  // namespace vantage
