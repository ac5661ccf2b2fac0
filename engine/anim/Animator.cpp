/*
 * Runs a state machine described by a controller and poses the object's transforms with the
 * current state's clip. Parameters of all types are kept as floats in values_, at the same index
 * as in the controller's list. The setters, play and advance go through prepare first, which
 * resets everything when it meets a new controller. Once a frame advance moves the state's time,
 * takes at most one transition and poses. The getters do not prepare, so they return false or zero
 * until one of the others has.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {
namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Mode;

// Critically damped approach (the usual smooth-damp spring).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite for a tiny smoothing time.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has reached or passed the target from either side. Going from 0 to 1 with
    // out = 1.02, both tests are true, so the value stops at 1 and the velocity is dropped to
    // prevent swinging back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// currentState returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::onEnable() {
    AnimationSystem::get().add(*this);
}

void Animator::onDisable() {
    if (AnimationSystem* s = AnimationSystem::find()) s->remove(*this);
}

// Makes the values match the present controller, and returns false if there is none. Swapping the
// controller takes effect at the next call that comes through here: parameters go back to their
// defaults and the default state starts from its beginning. Values set while there is no
// controller are lost.
bool Animator::prepare() {
    if (!controller) return false;
    if (prepared_ == controller.get()) return true;
    prepared_ = controller.get();
    values_.clear();
    for (const auto& p : controller->parameters)
        values_.push_back(p.defaultValue);
    dampVelocity_.assign(values_.size(), 0.0f);
    enter(controller->defaultState, 0.0f);
    return true;
}

int Animator::parameter(std::string_view name, const char* use) const {
    const int i = controller ? controller->parameterIndex(name) : -1;
    // insert reports whether the name is new, so a bad name is logged once per Animator, even if
    // it is later used by a different call.
    if (i < 0 && warned_.insert(std::string(name)).second)
        Log::error("Animator on '", gameObject().name(), "': ", use, " of unknown parameter '",
                   name, "'");
    return i;
}

void Animator::setTrigger(std::string_view name) {
    if (!prepare()) return;
    if (int i = parameter(name, "setTrigger"); i >= 0) values_[i] = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    if (!prepare()) return;
    if (int i = parameter(name, "resetTrigger"); i >= 0) values_[i] = 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    if (!prepare()) return;
    if (int i = parameter(name, "setBool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    if (!prepare()) return;
    if (int i = parameter(name, "setInteger"); i >= 0) values_[i] = float(value);
}

void Animator::setFloat(std::string_view name, float value) {
    if (!prepare()) return;
    if (int i = parameter(name, "setFloat"); i >= 0) {
        values_[i] = value;
        // A direct set also stops the spring, so a damped call that follows starts from rest.
        dampVelocity_[i] = 0.0f;
    }
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (!prepare()) return;
    const int i = parameter(name, "setFloat");
    if (i < 0) return;
    // Without a damping time the value jumps to its target, even when no time has passed. With
    // one, but no time passed, it stays where it is.
    if (dampTime <= 0.0f || deltaTime <= 0.0f) {
        if (dampTime <= 0.0f) values_[i] = value;
        return;
    }
    values_[i] = smoothDamp(values_[i], value, dampVelocity_[i], dampTime, deltaTime);
}

bool Animator::getBool(std::string_view name) const {
    const int i = prepared_ ? parameter(name, "getBool") : -1;
    return i >= 0 && values_[i] != 0.0f;
}

bool Animator::getTrigger(std::string_view name) const {
    return getBool(name);
}

int Animator::getInteger(std::string_view name) const {
    const int i = prepared_ ? parameter(name, "getInteger") : -1;
    // Rounds rather than cuts off, so 2.9999 reads as 3.
    return i >= 0 ? int(std::lround(values_[i])) : 0;
}

float Animator::getFloat(std::string_view name) const {
    const int i = prepared_ ? parameter(name, "getFloat") : -1;
    return i >= 0 ? values_[i] : 0.0f;
}

const std::string& Animator::currentState() const {
    if (!prepared_ || state_ < 0) return kNoState;
    return prepared_->states[state_].name;
}

float Animator::normalizedTime() const {
    if (!prepared_ || state_ < 0) return 0.0f;
    const auto& s = prepared_->states[state_];
    // Not wrapped for looping states: 2.5 seconds into a one second clip is 2.5. An exit time of
    // 0.9 therefore holds from 0.9 onwards and not just near the end of each round.
    return s.clip ? stateTime_ / s.clip->length : stateTime_;
}

// `state` must be a valid index, as it is not checked here. `normalized` is a share of the clip:
// 0.5 of a two second clip starts at 1.0 seconds.
void Animator::enter(int state, float normalized) {
    state_ = state;
    const auto& s = controller->states[state];
    stateTime_ = normalized * (s.clip ? s.clip->length : 1.0f);
}

void Animator::play(std::string_view state, float at) {
    if (!prepare()) return;
    const int i = controller->stateIndex(state);
    if (i < 0) {
        Log::error("Animator on '", gameObject().name(), "': no state '", state, "'");
        return;
    }
    enter(i, at);
    // Poses at once, so the new state shows without waiting for the next advance.
    pose();
}

// All conditions must hold, and the exit time too if there is one. With neither, the transition is
// ready at once.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = v != 0.0f;
                break;
            case Mode::IfNot:
                ok = v == 0.0f;
                break;
            case Mode::Greater:
                ok = v > c.threshold;
                break;
            case Mode::Less:
                ok = v < c.threshold;
                break;
            case Mode::Equals:
                // Integers are stored as floats, so both sides are rounded before comparing: 2.0
                // equals a threshold of 2.4.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case Mode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::advance(float dt) {
    if (!isActiveAndEnabled() || !prepare()) return;
    stateTime_ += dt * speed * controller->states[state_].speed;
    const auto& transitions = controller->transitions;
    const AnimatorController::Transition* fire = nullptr;
    // The first pass looks at any-state transitions, marked by a negative `from`, and the second
    // at those leaving the current state. The first one ready in list order wins.
    for (int pass = 0; pass < 2 && !fire; ++pass)
        for (const auto& t : transitions) {
            const bool any = t.from < 0;
            if ((pass == 0) != any || (!any && t.from != state_)) continue;
            // Without this, an any-state transition on a bool that stays true would restart its
            // own state every frame.
            if (any && t.to == state_ && !t.canTransitionToSelf) continue;
            if (conditionsHold(t)) {
                fire = &t;
                break;
            }
        }
    if (fire) {
        // Clears the triggers of the transition that fired. Others stay set until a transition
        // uses them or resetTrigger is called.
        for (const auto& c : fire->conditions)
            if (controller->parameters[c.parameter].type == Type::Trigger)
                values_[c.parameter] = 0.0f;
        enter(fire->to, 0.0f);
    }
    // Comes after the transition, so a newly entered state shows its first pose in this same
    // frame.
    pose();
}

void Animator::pose() {
    const auto& s = controller->states[state_];
    if (!s.clip) return;
    float t = stateTime_;
    const float len = s.clip->length;
    // A looping state wraps, so 2.5 in a one second clip shows 0.5; others hold the last pose. The
    // max keeps a negative time, as from a negative speed, from giving fmod a negative result.
    t = s.loop ? std::fmod(std::max(t, 0.0f), len) : std::clamp(t, 0.0f, len);
    s.clip->apply(transform(), t, binding_);
}

VANTAGE_REGISTER(Animator, [](auto& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
})

}  // namespace vantage
