/*
 * Runs the game loop and keeps what it calls: phase hooks, delayed invokes and routines. A frame
 * goes through input, pending starts, fixed steps, updates, invokes, routines and late updates,
 * then the later phases, and ends by flushing destroyed objects. Code called from here may add or
 * cancel entries, so invokes and routines are flagged first and erased at the end of their pass.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() {
    if (gCurrent) Log::error("a second engine was created; the newest one is current");
    gCurrent = this;
    Time::reset();
}

Engine::~Engine() {
    // The world goes first, while routines, invokes and services still exist for destroy code that
    // uses them.
    world_.destroyAll();
    // Clearing the vector would drop the handles without destroying the routines behind them.
    for (auto& r : routines_)
        Routine::destroyTree(r.handle);
    routines_.clear();
    invokes_.clear();
    services_.clear();
    // An older engine going away must not clear the pointer to a newer one.
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
    if (!gCurrent) {
        Log::error("no engine exists; engine calls need one");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::exists() {
    return gCurrent != nullptr;
}

void Engine::frame(float realDelta) {
    Time::beginFrame(realDelta);
    runHooks(Phase::Input);

    world_.runPendingStarts();
    fixedAccumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    // Bounded so that a slow frame cannot spiral.
    int steps = 0;
    // With a maximum of 0.25 and a step of 0.1 this is int(2.5) + 1 = 3 steps.
    const int maxSteps = int(Time::maximumDeltaTime() / step) + 1;
    // The small tolerance lets a sum that rounding left just under a full step still count as one.
    while (fixedAccumulator_ >= step - 1e-7 && steps < maxSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::beginFixedStep();
        world_.forEachInFrameHook(kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
        runHooks(Phase::FixedStep);
        Time::endFixedStep();
    }
    // Drops the backlog beyond one step. In the example above, 0.45 leaves 0.15 after three steps,
    // which is cut to 0.1.
    if (steps == maxSteps) fixedAccumulator_ = std::min<double>(fixedAccumulator_, step);

    // Components enabled during the fixed steps get their start before this frame's updates.
    world_.runPendingStarts();
    world_.forEachInFrameHook(kUpdateHook, [](Component& c) { c.update(); });
    runInvokes();
    runRoutines();
    world_.forEachInFrameHook(kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
    runHooks(Phase::Animation);
    runHooks(Phase::Tween);
    runHooks(Phase::Audio);
    runHooks(Phase::Render);
    world_.updateDelayedDestroys();
    runHooks(Phase::EndOfFrame);
    world_.flushDestroyed();
}

void Engine::runFrames(int count, float delta) {
    for (int i = 0; i < count; ++i)
        frame(delta);
}

Engine::HookId Engine::addHook(Phase phase, std::function<void()> fn, int order) {
    auto& list = hooks_[size_t(phase)];
    const HookId id = nextHook_++;
    list.push_back({id, order, std::move(fn)});
    // Stable, so hooks of equal order run in the order they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::removeHook(HookId id) {
    for (auto& list : hooks_)
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void Engine::runHooks(Phase phase) {
    auto& list = hooks_[size_t(phase)];
    // The size is read each time round because a hook may add others; one sorted in behind the
    // current hook still runs in this pass.
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn;  // a hook may remove itself
        fn();
    }
}

void Engine::invoke(Component& target, std::string_view operation, float seconds, float repeat) {
    if (!target.type().findOperation(operation)) {
        Log::error("invoke of unknown operation '", operation, "' on ", target.typeName());
        return;
    }
    target.noteInvoked();
    // A negative delay counts as zero. Even then the call waits for `runInvokes`, and for the next
    // frame if that pass has already gathered its due list.
    invokes_.push_back({Ref<Component>(&target), std::string(operation),
                        Time::time() + std::max(0.0f, seconds), repeat, invokeSeq_++, false});
}

void Engine::cancelInvoke(const Component& target, std::string_view operation) {
    for (auto& i : invokes_)
        if (i.target.handle() == target.handle() && i.operation == operation) i.cancelled = true;
}

void Engine::cancelAllInvokes(const Component& target) {
    // Skips the scan for components that never scheduled anything.
    if (!target.everInvoked()) return;
    for (auto& i : invokes_)
        if (i.target.handle() == target.handle()) i.cancelled = true;
}

bool Engine::isInvoking(const Component& target, std::string_view operation) const {
    for (const auto& i : invokes_)
        if (!i.cancelled && i.target.handle() == target.handle() && i.operation == operation)
            return true;
    return false;
}

void Engine::runInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::time();
    std::vector<std::pair<double, uint64_t>> due;
    for (const auto& i : invokes_)
        if (!i.cancelled && i.due <= now) due.emplace_back(i.due, i.seq);
    // Sorted by due time, then by sequence number, so calls due together run in the order they
    // were scheduled.
    std::sort(due.begin(), due.end());
    for (const auto& [when, seq] : due) {
        // Looked up again each time: earlier calls may cancel or add entries.
        auto it = std::find_if(invokes_.begin(), invokes_.end(),
                               [seq = seq](const Invoke& i) { return i.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        it->cancelled = true;  // consumed
        // Copied out because the `push_back` below may move the entries and leave `it` dangling.
        const Ref<Component> target = it->target;
        const std::string operation = it->operation;
        // Queued before the call, so the operation can cancel its own repeats. The next time
        // counts from when it was due: due at 1.0 with a rate of 0.5 and run at 1.7, it is queued
        // for 1.5 and runs next frame, once per frame until it catches up.
        if (it->repeat > 0)
            invokes_.push_back(
                {target, operation, when + it->repeat, it->repeat, invokeSeq_++, false});
        Component* c = target.get();
        if (!c) continue;
        if (const OperationInfo* op = c->type().findOperation(operation)) op->call(*c, OpArg{});
    }
    std::erase_if(invokes_, [](const Invoke& i) { return i.cancelled || !i.target; });
}

uint64_t Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::error("routine not started: '", owner.gameObject().name(), "' is inactive");
        return 0;
    }
    const uint64_t id = nextRoutine_++;
    Routine::Handle h = routine.release();
    // Listed before it begins, so the routine can be stopped from within its own first stretch.
    routines_.push_back({id, h, Ref<Component>(&owner), &owner, false});
    // A routine may start another, so the outer id is put back afterwards.
    const uint64_t outer = runningRoutine_;
    runningRoutine_ = id;
    Routine::begin(h);
    runningRoutine_ = outer;
    // Looked up by id because routines started meanwhile may have moved the vector.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const RoutineEntry& r) { return r.id == id; });
    if (it != routines_.end() && (it->stop || h.done())) {
        Routine::destroyTree(it->handle);
        it->handle = {};
        // Only flagged: erasing here would shift the indices `runRoutines` is using.
        it->stop = true;
    }
    return id;
}

void Engine::stopRoutine(uint64_t id) {
    for (auto& r : routines_) {
        if (r.id != id || r.stop) continue;
        r.stop = true;
        // A routine cannot be destroyed while it is executing. It is flagged, and its caller
        // destroys it once it returns.
        if (r.id != runningRoutine_) {
            Routine::destroyTree(r.handle);
            r.handle = {};
        }
    }
}

void Engine::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerPtr == &owner) stopRoutine(r.id);
}

void Engine::runRoutines() {
    // Routines started during this pass have already run their first stretch, so they are first
    // stepped in the next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stop || !routines_[i].handle) continue;
        if (!routines_[i].owner) {
            routines_[i].stop = true;
            continue;
        }
        runningRoutine_ = routines_[i].id;
        const Routine::Handle h = routines_[i].handle;
        const bool more = Routine::step(h);
        runningRoutine_ = 0;
        // The vector may have grown while the routine ran; find the entry again.
        RoutineEntry& e = routines_[i];
        if (!more || e.stop) {
            Routine::destroyTree(e.handle);
            e.handle = {};
            e.stop = true;
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.stop; });
}

}  // namespace vantage
