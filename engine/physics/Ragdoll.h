#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {

class BodyGroup;
class Rigidbody;

// The rigid bodies below this object (each with its collider and joint) stay
// kinematic and follow the animated bones until setRagdoll(true) hands them to
// the simulation; setRagdoll(false) makes them follow the bones again.
// While they follow the bones they stand in the world as one BodyGroup.
class Ragdoll : public Component {
    VANTAGE_COMPONENT(Ragdoll)
public:
    bool ragdollOnStart = false;

    Ragdoll();
    ~Ragdoll() override;

    void start() override;
    void onEnable() override;
    void onDestroy() override;

    void setRagdoll(bool on);
    bool isRagdoll() const { return on_; }
    // Looked up once; call gather() after adding bones.
    const std::vector<Ref<Rigidbody>>& bodies();
    void gather();

    void RagdollOn() { setRagdoll(true); }
    void RagdollOff() { setRagdoll(false); }

private:
    void formGroup();

    std::vector<Ref<Rigidbody>> bodies_;
    std::unique_ptr<BodyGroup> group_;
    bool started_ = false;
    bool gathered_ = false;
    bool on_ = false;
};

}  // namespace vantage
