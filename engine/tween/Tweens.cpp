/*
 * Keeps a list of running tweens and advances them once per frame through an engine hook in the
 * tween phase. The public calls append an entry; each frame it waits out its delay, captures its
 * start if needed, turns elapsed time into eased progress and writes the result to the target or
 * reports it to callbacks. Callbacks may start or stop tweens in the middle of that pass, so
 * entries are addressed by index, stopped ones are only flagged dead, and the vector is compacted
 * once the pass is over.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/OpArg.h"
#include "engine/core/Time.h"

namespace vantage {
namespace {

Vec3 readPosition(const GameObject& g, bool local) {
    return local ? g.transform().localPosition() : g.transform().position();
}

void writePosition(GameObject& g, bool local, Vec3 p) {
    if (local)
        g.transform().setLocalPosition(p);
    else
        g.transform().setPosition(p);
}

// Progress through one run of the tween, following its loop kind.
float loopProgress(LoopType loop, double running, float duration) {
    // A zero duration goes straight to the end value, which also avoids dividing by zero.
    if (duration <= 0.0f) return 1.0f;
    const double cycles = running / duration;
    switch (loop) {
        case LoopType::None:
            return float(std::min(cycles, 1.0));
        case LoopType::Loop:
            // Keeps only the fraction of the current cycle: 2.25 cycles give 0.25.
            return float(cycles - std::floor(cycles));
        case LoopType::PingPong: {
            // One period is two cycles, out and back: 1.25 cycles give phase 1.25 and so progress
            // 0.75 on the way back.
            const double phase = std::fmod(cycles, 2.0);
            return float(phase <= 1.0 ? phase : 2.0 - phase);
        }
    }
    return 1.0f;
}

}  // namespace

Tweens::Tweens() : engine_(&Engine::current()) {
    // The hook captures this object, so the destructor has to remove it.
    hook_ = engine_->addHook(Phase::Tween, [this] { update(); });
}

Tweens::~Tweens() {
    engine_->removeHook(hook_);
}

Tweens& Tweens::get() {
    return Engine::current().services().getOrCreate<Tweens>();
}

// Puts the new entry last, so the callers finish setting it up through tweens_.back(). Negative
// times and delays become zero here, and ids start at 1, so 0 is never handed out.
TweenId Tweens::add(Kind kind, GameObject& target, const TweenParams& p, bool resolveAtStart) {
    Tween t;
    t.id = nextId_++;
    t.kind = kind;
    t.target = &target;
    t.params = p;
    t.params.time = std::max(0.0f, p.time);
    t.params.delay = std::max(0.0f, p.delay);
    t.resolveAtStart = resolveAtStart;
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

TweenId Tweens::scaleTo(GameObject& target, const TweenParams& p) {
    return add(Kind::Scale, target, p, true);
}

TweenId Tweens::scaleFrom(GameObject& target, const TweenParams& p) {
    const TweenId id = add(Kind::Scale, target, p, false);
    Tween& t = tweens_.back();
    // With only x = 0 given on a scale of (1, 1, 1), this animates from (0, 1, 1) back to (1, 1,
    // 1).
    t.to = target.transform().localScale();
    t.from = p.applyAxes(t.to);
    // Shown at the start value at once, so nothing flashes during the delay.
    target.transform().setLocalScale(t.from);
    return id;
}

TweenId Tweens::moveTo(GameObject& target, const TweenParams& p) {
    return add(Kind::Move, target, p, true);
}

TweenId Tweens::moveFrom(GameObject& target, const TweenParams& p) {
    const TweenId id = add(Kind::Move, target, p, false);
    Tween& t = tweens_.back();
    // The current position must be read before the jump below, or the tween would end where it
    // starts.
    t.to = readPosition(target, p.isLocal);
    t.from = p.applyAxes(t.to);
    writePosition(target, p.isLocal, t.from);
    return id;
}

TweenId Tweens::rotateBy(GameObject& target, const TweenParams& p) {
    const TweenId id = add(Kind::Rotate, target, p, true);
    // Holds Euler angles rather than a final rotation; axes not given stay at 0 and do not turn.
    tweens_.back().to = p.applyAxes(Vec3(0.0f));
    return id;
}

TweenId Tweens::valueTo(GameObject& owner, const TweenParams& p) {
    const TweenId id = add(Kind::Value, owner, p, false);
    Tween& t = tweens_.back();
    // Value tweens store their numbers as vectors to share the fields of the other kinds; apply
    // reads only x.
    t.from = Vec3(p.from);
    t.to = Vec3(p.to);
    return id;
}

// The target keeps whatever value the tween had reached, and the completion callbacks do not run.
// Called from a callback during update, this only flags the entries, and the flag keeps them from
// advancing further.
void Tweens::stopTweens(const GameObject& target) {
    for (Tween& t : tweens_)
        if (t.target.get() == &target) t.dead = true;
    sweep();
}

void Tweens::stop(TweenId id) {
    for (Tween& t : tweens_)
        if (t.id == id) t.dead = true;
    sweep();
}

// Dead or orphaned entries can linger until the next sweep, so they are filtered out here.
size_t Tweens::count() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const Tween& t) { return !t.dead && t.target; }));
}

size_t Tweens::count(const GameObject& target) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return !t.dead && t.target.get() == &target;
    }));
}

void Tweens::sweep() {
    // Entries stay put while callbacks of the running update may still touch them.
    if (updating_) return;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead || !t.target; });
}

void Tweens::update() {
    updating_ = true;
    // Tweens added by callbacks during this pass start next frame.
    const size_t n = tweens_.size();
    // Goes by index because a callback can push into the vector and move its storage, which would
    // invalidate iterators and references.
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead) continue;
        GameObject* g = tweens_[i].target.get();
        if (!g) {
            tweens_[i].dead = true;
            continue;
        }
        // Time does not accumulate while the object is inactive, so its delay is paused as well.
        if (!g->activeInHierarchy()) continue;
        const float dt =
            tweens_[i].params.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (!step(i, *g, dt)) tweens_[i].dead = true;
    }
    updating_ = false;
    sweep();
}

// Runs once, on the first step past the delay, so a "to" tween starts from wherever the object is
// by then, not where it was when the tween was requested. "From" tweens and value tweens already
// have both ends set.
void Tweens::begin(Tween& t, GameObject& g) {
    t.begun = true;
    const Transform& tr = g.transform();
    switch (t.kind) {
        case Kind::Scale:
            if (t.resolveAtStart) {
                t.from = tr.localScale();
                t.to = t.params.applyAxes(t.from);
            }
            break;
        case Kind::Move:
            if (t.resolveAtStart) {
                t.from = readPosition(g, t.params.isLocal);
                t.to = t.params.applyAxes(t.from);
            }
            break;
        case Kind::Rotate:
            t.startRotation = t.params.isLocal ? tr.localRotation() : tr.rotation();
            break;
        case Kind::Value:
            break;
    }
}

bool Tweens::step(size_t index, GameObject& g, float dt) {
    Tween& t = tweens_[index];
    t.elapsed += dt;
    // Time beyond the delay counts towards the tween: with a delay of 0.5, going from 0.4 to 0.6
    // elapsed starts it 0.1 in.
    const double running = t.elapsed - t.params.delay;
    if (running < 0) return true;
    if (!t.begun) begin(t, g);
    const float progress = loopProgress(t.params.loopType, running, t.params.time);
    apply(t, g, ease(t.params.easeType, progress));
    // A callback may have added tweens (moving the storage, not the indices) or
    // stopped this one.
    Tween& after = tweens_[index];
    if (after.dead) return false;
    // Looping tweens run until stopped. Others finish in the same step that applied progress 1, so
    // the last value is reported before completion.
    if (after.params.loopType != LoopType::None || running < after.params.time) return true;
    complete(after, g);
    return false;
}

void Tweens::apply(Tween& t, GameObject& g, float eased) {
    switch (t.kind) {
        case Kind::Scale:
            g.transform().setLocalScale(t.from + (t.to - t.from) * eased);
            break;
        case Kind::Move:
            writePosition(g, t.params.isLocal, t.from + (t.to - t.from) * eased);
            break;
        case Kind::Rotate: {
            // Scales the angles before building the quaternion, so turns beyond a full circle
            // survive: 720 degrees at half progress gives 360, where interpolating between the two
            // end rotations would show no motion. Multiplying on the right turns about the axes of
            // the start rotation.
            const Quat r = t.startRotation * quatFromEuler(t.to * eased);
            if (t.params.isLocal)
                g.transform().setLocalRotation(r);
            else
                g.transform().setRotation(r);
            break;
        }
        case Kind::Value: {
            const float value = t.from.x + (t.to.x - t.from.x) * eased;
            // Copies: the callback may stop this tween or add others.
            const auto fn = t.params.onUpdateFn;
            const std::string op = t.params.onUpdate;
            const Ref<GameObject> receiver =
                t.params.onUpdateTarget ? t.params.onUpdateTarget : Ref<GameObject>(&g);
            if (fn) fn(value);
            if (!op.empty())
                if (GameObject* r = receiver.get()) r->sendMessage(op, OpArg(value));
            break;
        }
    }
}

void Tweens::complete(Tween& t, GameObject& g) {
    // Flagged before the callbacks run, so that they no longer see this tween in count(). The
    // callbacks and receiver are copied because a tween added by the first one may move the
    // storage behind t.
    t.dead = true;
    const auto fn = t.params.onCompleteFn;
    const std::string op = t.params.onComplete;
    const Ref<GameObject> receiver =
        t.params.onCompleteTarget ? t.params.onCompleteTarget : Ref<GameObject>(&g);
    if (fn) fn();
    if (!op.empty())
        if (GameObject* r = receiver.get()) r->sendMessage(op);
}

}  // namespace vantage
