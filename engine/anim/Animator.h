#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SlotList.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace vantage {

// Drives a state machine from an AnimatorController with trigger, bool, int
// and float parameters. Each frame (Phase::Animation) the current state's time
// advances, at most one transition fires (any-state ones first, in order; the
// triggers it tested are used up), and the state's clip poses this object's
// transforms. Unknown parameters are logged once and ignored.
class Animator : public Component {
    VANTAGE_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    // Moves towards `value` with a critically damped spring of `dampTime` seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool getTrigger(std::string_view name) const;

    // Empty without a controller.
    const std::string& currentState() const;
    bool isInState(std::string_view name) const { return currentState() == name; }
    // State time over clip length (over one second without a clip).
    float normalizedTime() const;
    // Jumps to a state now, at normalised time `at`.
    void play(std::string_view state, float at = 0.0f);

    void onEnable() override;
    void onDisable() override;
    void advance(float dt);
    // Its place in its system's list.
    ListSlot& listSlot() { return listSlot_; }

private:
    ListSlot listSlot_;
    bool prepare();
    int parameter(std::string_view name, const char* use) const;
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void enter(int state, float normalized);
    void pose();

    const AnimatorController* prepared_ = nullptr;
    std::vector<float> values_;
    std::vector<float> dampVelocity_;
    int state_ = -1;
    AnimationBinding binding_;
    float stateTime_ = 0.0f;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vantage
