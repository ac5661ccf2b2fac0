/*
 * Plays an object's clips by keeping one ClipState per clip and posing the transforms from the
 * state that plays. Enabling the component adds it to the AnimationSystem and disabling removes
 * it. play, stop and state go through prepare, which builds the states on demand, while isPlaying
 * and advance read them as they are. play rewinds the other states, and advance moves time on and
 * applies the pose through one shared binding.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {

void ClipPlayer::start() {
    if (playAutomatically && (clip || !clips.empty())) play();
}

void ClipPlayer::onEnable() {
    AnimationSystem::get().add(*this);
}

void ClipPlayer::onDisable() {
    // find can give null, and then there is no list to leave.
    if (AnimationSystem* s = AnimationSystem::find()) s->remove(*this);
}

void ClipPlayer::prepare() {
    // The lists are authored fields; rebuild the states when they change size.
    const size_t want = clips.size() + (clip ? 1 : 0);
    if (preparedFor_ == want && states_.size() <= want) return;
    preparedFor_ = want;
    // States are only added, matched by clip pointer, so an existing one keeps its time and speed,
    // and a default clip that is also in clips gets one state. Adding can move the vector's
    // elements, so pointers from state() do not survive it.
    auto addState = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        for (const ClipState& s : states_)
            if (s.clip == c) return;
        states_.push_back({c->name, c});
    };
    addState(clip);
    for (const auto& c : clips)
        addState(c);
}

ClipState* ClipPlayer::state(std::string_view name) {
    prepare();
    for (ClipState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool ClipPlayer::play() {
    prepare();
    if (clip) return play(clip->name);
    if (!states_.empty()) return play(states_.front().name);
    return false;
}

bool ClipPlayer::play(std::string_view name) {
    ClipState* s = state(name);
    if (!s) {
        Log::error("ClipPlayer on '", gameObject().name(), "': no clip '", name, "'");
        return false;
    }
    // The chosen state's time is left alone: a position set through state() is where it starts,
    // and playing a clip that already runs does not restart it.
    for (ClipState& other : states_)
        if (&other != s && other.playing) {
            other.playing = false;
            other.time = 0.0f;
        }
    s->playing = true;
    // Poses the object at once instead of waiting for the next advance.
    if (s->clip) s->clip->apply(transform(), s->time, binding_);
    return true;
}

void ClipPlayer::stop() {
    prepare();
    for (ClipState& s : states_) {
        s.playing = false;
        s.time = 0.0f;
    }
}

void ClipPlayer::stop(std::string_view name) {
    if (ClipState* s = state(name)) {
        s->playing = false;
        s->time = 0.0f;
    }
}

bool ClipPlayer::isPlaying() const {
    for (const ClipState& s : states_)
        if (s.playing) return true;
    return false;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    for (const ClipState& s : states_)
        if (s.name == name) return s.playing;
    return false;
}

void ClipPlayer::advance(float dt) {
    if (!isActiveAndEnabled()) return;
    for (ClipState& s : states_) {
        if (!s.playing || !s.clip) continue;
        const float len = s.clip->length;
        s.time += dt * s.speed;
        if (s.clip->loop) {
            // fmod keeps the sign, so backward play needs the step below: in a 2 s clip, -0.25
            // becomes 1.75.
            s.time = std::fmod(s.time, len);
            if (s.time < 0.0f) s.time += len;
        } else if (s.time >= len || s.time < 0.0f) {
            // The last pose holds; the state rewinds for the next play.
            s.clip->apply(transform(), s.time >= len ? len : 0.0f, binding_);
            s.playing = false;
            s.time = 0.0f;
            // Skips the apply below, which would use the rewound time and replace the held pose.
            continue;
        }
        s.clip->apply(transform(), s.time, binding_);
    }
}

VANTAGE_REGISTER(ClipPlayer, [](auto& t) {
    t.field("clips", &ClipPlayer::clips);
    t.field("clip", &ClipPlayer::clip);
    t.field("playAutomatically", &ClipPlayer::playAutomatically);
})

}  // namespace vantage
