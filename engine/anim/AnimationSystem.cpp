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
    if (hook_ && Engine::exists()) Engine::current().removeHook(hook_);
}

AnimationSystem& AnimationSystem::get() {
    return Engine::current().services().getOrCreate<AnimationSystem>();
}

AnimationSystem* AnimationSystem::find() {
    return Engine::exists() ? Engine::current().services().find<AnimationSystem>() : nullptr;
}

void AnimationSystem::add(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
        animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    std::erase(animators_, &a);
}

void AnimationSystem::add(ClipPlayer& p) {
    if (std::find(players_.begin(), players_.end(), &p) == players_.end()) players_.push_back(&p);
}

void AnimationSystem::remove(ClipPlayer& p) {
    std::erase(players_, &p);
}

void AnimationSystem::advance(float dt) {
    // Copies: a state change may switch other components off.
    const auto animators = animators_;
    for (Animator* a : animators)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->advance(dt);
    const auto players = players_;
    for (ClipPlayer* p : players)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->advance(dt);
}

}  // namespace vantage
