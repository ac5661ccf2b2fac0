/*
 * Advances coroutines that wait on clocks, frames, predicates, operations or other coroutines. A
 * wait builder fills a RoutineWait, suspension moves it into the promise, and step tests it before
 * resuming. Promises link parent and child, so the innermost coroutine is the one that runs, and
 * its parent continues once it ends.
 */
#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vantage {
namespace {
bool waitOver(const RoutineWait& w) {
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Seconds:
            return Time::time() >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return Time::unscaledTime() >= w.until;
        case RoutineWait::Kind::NextFrame:
            return Time::frameCount() > w.frame;
        case RoutineWait::Kind::Until:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::Operation:
            return !w.operation || w.operation->isDone();
        // A waiting parent is never released by polling; step resumes it when its child is done.
        case RoutineWait::Kind::Child:
            return false;
    }
    return true;
}
}  // namespace

// The exception goes no further than the log, so a parent carries on as if the child had returned
// normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::error("routine stopped by an unknown exception");
    }
    finished = true;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    begin(child);
    // Returning false resumes the parent, and the awaiter still owns the child, so its destructor
    // frees the frame.
    if (child.done()) return false;  // finished without waiting: carry on at once
    parent.promise().child = child;
    parent.promise().wait = {RoutineWait::Kind::Child};
    child.promise().parent = parent;
    child = {};  // the parent's promise owns it now
    return true;
}

void Routine::begin(Handle root) {
    if (root && !root.done()) root.resume();
}

void Routine::destroyTree(Handle root) {
    // Handles are gathered first because each child link lives in a frame that destroy frees.
    std::vector<Handle> chain;
    for (Handle h = root; h; h = h.promise().child)
        chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
}

bool Routine::step(Handle root) {
    if (!root || root.done()) return false;
    Handle h = root;
    while (h.promise().child)
        h = h.promise().child;
    if (!waitOver(h.promise().wait)) return true;
    // Cleared before resuming, since the body may store its next wait while it runs.
    h.promise().wait = {};
    h.resume();
    // Finished children hand control back to their parents at once.
    while (h.done() && h != root) {
        Handle parent = Handle::from_address(h.promise().parent.address());
        // Unlinked first, because the resumed parent may await another child.
        parent.promise().child = {};
        h.destroy();
        parent.promise().wait = {};
        parent.resume();
        h = parent;
    }
    return !root.done();
}

WaitAwaiter waitSeconds(float seconds) {
    RoutineWait w{RoutineWait::Kind::Seconds};
    w.until = Time::time() + double(seconds);
    return {std::move(w)};
}

WaitAwaiter waitRealSeconds(float seconds) {
    RoutineWait w{RoutineWait::Kind::RealSeconds};
    w.until = Time::unscaledTime() + double(seconds);
    return {std::move(w)};
}

WaitAwaiter nextFrame() {
    RoutineWait w{RoutineWait::Kind::NextFrame};
    // Stored at frame 7, the wait ends at frame 8, since waitOver compares strictly.
    w.frame = Time::frameCount();
    return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> predicate) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

WaitAwaiter waitFor(AsyncOperationPtr operation) {
    RoutineWait w{RoutineWait::Kind::Operation};
    w.operation = std::move(operation);
    return {std::move(w)};
}

}  // namespace vantage
