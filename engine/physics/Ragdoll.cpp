#include "engine/physics/Ragdoll.h"

#include "engine/core/Registry.h"
#include "engine/physics/BodyGroup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

Ragdoll::Ragdoll() = default;
Ragdoll::~Ragdoll() = default;

void Ragdoll::start() {
    started_ = true;
    setRagdoll(ragdollOnStart);
}

void Ragdoll::onEnable() {
    // Bones that went out with the object come back with bodies of their own.
    if (started_ && !on_) formGroup();
}

void Ragdoll::onDestroy() {
    // Bones still here go back to bodies of their own.
    group_.reset();
}

void Ragdoll::formGroup() {
    if (!isActiveAndEnabled()) return;
    if (!group_) group_ = std::make_unique<BodyGroup>();
    group_->gather(bodies());
}

void Ragdoll::gather() {
    bodies_.clear();
    for (Rigidbody* r : gameObject().getComponentsInChildren<Rigidbody>(true))
        bodies_.emplace_back(r);
    gathered_ = true;
}

const std::vector<Ref<Rigidbody>>& Ragdoll::bodies() {
    if (!gathered_) gather();
    return bodies_;
}

void Ragdoll::setRagdoll(bool on) {
    on_ = on;
    if (on && group_) group_->clear();
    // Bones may have been animated since the last step; only ours matter.
    PhysicsWorld* w = PhysicsWorld::find();
    for (const Ref<Rigidbody>& ref : bodies())
        if (Rigidbody* r = ref.get()) {
            if (w) w->syncBody(*r);
            r->setKinematic(!on);
            if (on) r->wakeUp();
        }
    if (!on) formGroup();
}

VANTAGE_REGISTER(Ragdoll, [](auto& t) {
    t.field("ragdollOnStart", &Ragdoll::ragdollOnStart);
    t.op("RagdollOn", &Ragdoll::RagdollOn);
    t.op("RagdollOff", &Ragdoll::RagdollOff);
})

}  // namespace vantage
