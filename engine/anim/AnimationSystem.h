#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SlotList.h"

namespace vantage {

class Animator;
class ClipPlayer;

// Advances every active Animator, then every ClipPlayer, once per frame in
// Phase::Animation on scaled time (a paused game holds its poses).
class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& get();
    static AnimationSystem* find();

    void add(Animator& a);
    void remove(Animator& a);
    void add(ClipPlayer& p);
    void remove(ClipPlayer& p);
    void advance(float dt);

private:
    SlotList<Animator> animators_;
    SlotList<ClipPlayer> players_;
    Engine::HookId hook_ = 0;
};

}  // namespace vantage
