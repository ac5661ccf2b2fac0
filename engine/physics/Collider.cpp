/*
 * Keeps a collider's Bullet shape and its place in the physics world in step with the component.
 * Binding gives the shape one of two homes: a part of a body's compound, or a collision object of
 * its own for triggers, colliders without a body and those that insist on standing alone. Each
 * sync then compares the trigger flag, the shape key and the transform's version with those last
 * seen, and redoes only what changed.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

Collider::Collider() {
    watch_.collider = this;
}

Collider::~Collider() {
    // Normally gone through onDisable; this covers a world that outlived us oddly.
    if (worldSlot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld::get().addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->removeCollider(*this);
}

void Collider::shapePose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.transformPoint(center);
    rotation = t.rotation();
}

Vec3 Collider::absScale() const {
    // Most syncs see no scale change anywhere and read no Transform.
    const uint64_t any = Transform::anyScaleVersion();
    if (any == anyScaleSeen_) return scale_;
    anyScaleSeen_ = any;
    const uint64_t v = transform().scaleVersion();
    // The first counter can move because of another object's scale; the costly lossyScale is read
    // only when this transform's own version differs.
    if (v != scaleVersion_) {
        scale_ = glm::abs(transform().lossyScale());
        scaleVersion_ = v;
    }
    return scale_;
}

// Hands the old shape back instead of freeing it. Bullet holds raw pointers, so the caller must
// keep it alive until the compound or object has switched to the new one.
std::unique_ptr<btCollisionShape> Collider::rebuildShape() {
    builtKey_ = shapeKey();
    auto shape = createShape();
    // Lets a compound's child be traced back to its collider, as BodyGroup::rebuild does.
    shape->setUserPointer(this);
    std::swap(shape, shape_);
    return shape;
}

void Collider::configureObject() {
    info_ = {};
    info_.collider = this;
    info_.rigidbody = attached_;
    info_.trigger = isTrigger;
    info_.moving = attached_ != nullptr || movesOnItsOwn();
    // The object is reused across binds, so the bits decided here are cleared first; a former
    // trigger would otherwise stay without contact response.
    int flags = object_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (isTrigger || info_.moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, Bullet leaves its box alone each step; it is refreshed when it
        // moves, and anything awake that touches it still collides.
        object_->forceActivationState(ISLAND_SLEEPING);
    }
    object_->setCollisionFlags(flags);
}

void Collider::bind(PhysicsWorld& world, Rigidbody* body) {
    // Leaves the former home first, so a bind also serves to change homes. The body is passed by
    // value, so syncShape can hand in attached_ although unbind clears it.
    unbind(world);
    attached_ = body;
    builtTrigger_ = isTrigger;
    std::unique_ptr<btCollisionShape> old;
    // The old shape lives to the end of this function, past the point where the object takes the
    // new one.
    if (!shape_ || shapeKey() != builtKey_) old = rebuildShape();
    if (body && !isTrigger && !standaloneAlways()) {
        compoundOwner_ = body;
        body->addPart(*this);
    } else {
        if (!object_) {
            object_ = std::make_unique<btCollisionObject>();
            object_->setUserPointer(&info_);
        }
        object_->setCollisionShape(shape_.get());
        configureObject();
        // Placed before it enters, so its broadphase entry starts where it is.
        placeObject(world);
        world.addObject(*object_);
        objectInWorld_ = true;
    }
    if (body) body->addMember(*this);
    world.noteGrouped(*this);
}

void Collider::unbind(PhysicsWorld& world) {
    if (attached_) attached_->removeMember(*this);
    if (Rigidbody* owner = compoundOwner_) {
        compoundOwner_ = nullptr;
        owner->removePart(*this);
    }
    if (objectInWorld_) {
        world.forgetContacts(object_.get());
        world.removeObject(*object_);
        objectInWorld_ = false;
    }
    attached_ = nullptr;
    world.noteGrouped(*this);
}

void Collider::placeObject(PhysicsWorld& world) {
    Vec3 p;
    Quat q;
    shapePose(p, q);
    object_->setWorldTransform(toBt(p, q));
    object_->setInterpolationWorldTransform(object_->getWorldTransform());
    notePlaced();
    if (objectInWorld_) world.updateAabb(*object_);
}

void Collider::sync(PhysicsWorld& world) {
    // False means bind has just run and given the collider its home anew, so nothing is left to
    // compare.
    if (!syncShape(world)) return;
    if (transform().version() == seenVersion_) return;
    if (objectInWorld_)
        placeObject(world);
    else if (compoundOwner_ && &compoundOwner_->gameObject() != &gameObject())
        compoundOwner_->placePart(world, *this);
    else
        notePlaced();  // on the body's own object it moves with the body
}

bool Collider::syncShape(PhysicsWorld& world) {
    // The flag decides between compound and own object, so a change needs a whole new bind rather
    // than a new shape.
    if (builtTrigger_ != isTrigger) {
        bind(world, attached_);
        return false;
    }
    if (shapeKey() != builtKey_) {
        // Held until the compound is rebuilt or the object has its new shape, since both still
        // point at the old one here.
        const std::unique_ptr<btCollisionShape> old = rebuildShape();
        if (compoundOwner_) {
            compoundOwner_->rebuildCompound();
        } else if (objectInWorld_) {
            // A new shape needs a fresh broadphase entry, made at its pose.
            world.removeObject(*object_);
            object_->setCollisionShape(shape_.get());
            // Cleared so that placeObject does not refresh the box of an object that is out of the
            // world.
            objectInWorld_ = false;
            placeObject(world);
            world.addObject(*object_);
            objectInWorld_ = true;
        }
    }
    return true;
}

}  // namespace vantage
