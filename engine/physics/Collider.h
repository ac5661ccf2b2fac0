#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionObject;
class btCollisionShape;

namespace vantage {

class Rigidbody;

// The parameters a shape was built from; a change rebuilds the shape.
struct ShapeKey {
    std::array<float, 8> values{};
    const void* source = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

// Base of every collider. A collider under a rigid body (on its object or on a
// child without a body of its own) becomes part of that body's compound shape;
// triggers, mesh colliders and character controllers keep an object of their
// own that follows their Transform, as do colliders without a body (statics).
// A collider owns its shape and its object; the world only lists it.
class Collider : public Component {
public:
    bool isTrigger = false;
    // Off: ray casts pass through it while bodies and character controllers
    // still collide with it (bounds that only keep movers in).
    bool raycastTarget = true;
    Vec3 center{0.0f};

    Collider();
    ~Collider() override;

    // The rigid body this collider belongs to, if any.
    Rigidbody* attachedRigidbody() const { return attached_; }

    void onEnable() override;
    void onDisable() override;

    // Shape side.
    virtual ShapeKey shapeKey() const = 0;
    virtual std::unique_ptr<btCollisionShape> createShape() = 0;
    // World-space triangles approximating the shape (navigation baking).
    virtual void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
    // Keeps an object of its own even under a rigid body.
    virtual bool standaloneAlways() const { return false; }
    virtual bool movesOnItsOwn() const { return false; }
    // World pose of the shape's origin.
    virtual void shapePose(Vec3& position, Quat& rotation) const;

    btCollisionShape* shape() const { return shape_.get(); }
    btCollisionObject* collisionObject() const { return object_.get(); }

    // Physics side, driven by the world and the bodies; each costs this
    // collider alone (and its body's compound when it is part of one).
    // Takes its place in `world` under `body` (null: none).
    void bind(PhysicsWorld& world, Rigidbody* body);
    // Leaves its body's compound or takes its object out of the world.
    void unbind(PhysicsWorld& world);
    // Rebuilds a stale shape and follows a moved Transform.
    void sync(PhysicsWorld& world);
    // The first half alone: rebuilds a stale shape (or rebinds a collider
    // turned trigger); false when it rebound.
    bool syncShape(PhysicsWorld& world);
    // Puts its own object at the Transform's pose.
    void placeObject(PhysicsWorld& world);
    Rigidbody* compoundOwner() const { return compoundOwner_; }
    // The Transform pose it last followed.
    void notePlaced() { seenVersion_ = transform().version(); }
    // Its slot in the world's list, or -1 while out of the world.
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }
    PhysicsWatch& watch() { return watch_; }

protected:
    // The Transform's scale without sign, computed again only when a scale changes.
    Vec3 absScale() const;

private:
    // A new shape for the current fields; the old one is returned to be freed
    // once nothing points at it.
    std::unique_ptr<btCollisionShape> rebuildShape();
    void configureObject();

    // First, beside the public fields: all a sync's check of the shape reads.
    ShapeKey builtKey_;
    mutable uint64_t anyScaleSeen_ = 0;
    mutable Vec3 scale_{1.0f};
    bool builtTrigger_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    BodyInfo info_;
    Rigidbody* attached_ = nullptr;
    Rigidbody* compoundOwner_ = nullptr;
    uint64_t seenVersion_ = 0;
    mutable uint64_t scaleVersion_ = 0;
    bool objectInWorld_ = false;
    int worldSlot_ = -1;
    PhysicsWatch watch_;
};

// Shared registry fields of every collider type.
template <typename C, typename Builder>
void describeCollider(Builder& t) {
    t.field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger));
    t.field("raycastTarget", static_cast<bool C::*>(&Collider::raycastTarget));
    t.field("center", static_cast<Vec3 C::*>(&Collider::center));
}

}  // namespace vantage
