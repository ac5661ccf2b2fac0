/*
 * Keeps the lists of active Animators and ClipPlayers and advances them from a hook in the
 * engine's animation phase. An Animator joins through get, which creates the system on first use,
 * and leaves through find, which may return null and creates nothing, so shutting down does not
 * bring a new system to life.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"

namespace vantage {

AnimationSystem::AnimationSystem() {
    if (Engine::exists())
        hook_ = Engine::current().addHook(Phase::Animation, [this] { advance(Time::deltaTime()); });
}

AnimationSystem::~AnimationSystem() {
    // hook_ stays 0 if there was no engine at construction.
    if (hook_ && Engine::exists()) Engine::current().removeHook(hook_);
}

AnimationSystem& AnimationSystem::get() {
    return Engine::current().services().getOrCreate<AnimationSystem>();
}

AnimationSystem* AnimationSystem::find() {
    return Engine::exists() ? Engine::current().services().find<AnimationSystem>() : nullptr;
}

void AnimationSystem::add(Animator& a) {
    animators_.add(a);
}

void AnimationSystem::remove(Animator& a) {
    animators_.remove(a);
}

void AnimationSystem::add(ClipPlayer& p) {
    players_.add(p);
}

void AnimationSystem::remove(ClipPlayer& p) {
    players_.remove(p);
}

void AnimationSystem::advance(float dt) {
    // A state change may switch other components off; those are skipped.
    animators_.forEach([dt](Animator& a) { a.advance(dt); });
    players_.forEach([dt](ClipPlayer& p) { p.advance(dt); });
}

}  // namespace vantage
