#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace vantage {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone through onDisable; this covers a world that outlived us oddly.
    if (registered_)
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
    return glm::abs(transform().lossyScale());
}

}  // namespace vantage
