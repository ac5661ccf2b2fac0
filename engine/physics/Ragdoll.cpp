#include "engine/physics/Ragdoll.h"

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {

void Ragdoll::start() {
    setRagdoll(ragdollOnStart);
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
    // Bones may have been animated since the last step; only ours matter.
    PhysicsWorld* w = PhysicsWorld::find();
    for (const Ref<Rigidbody>& ref : bodies())
        if (Rigidbody* r = ref.get()) {
            if (w) w->syncBody(*r);
            r->setKinematic(!on);
            if (on) r->wakeUp();
        }
}

VANTAGE_REGISTER(Ragdoll, [](auto& t) {
    t.field("ragdollOnStart", &Ragdoll::ragdollOnStart);
    t.op("RagdollOn", &Ragdoll::RagdollOn);
    t.op("RagdollOff", &Ragdoll::RagdollOff);
})

}  // namespace vantage
