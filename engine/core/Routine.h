#pragma once
// Time-sliced routines on C++20 coroutines:
//
//   Routine Blink::flash() {
//       co_await waitSeconds(0.5f);
//       co_await nextFrame();
//       co_await waitUntil([this] { return ready; });
//       co_await loadOperation;      // an AsyncOperationPtr
//   }
//   startRoutine(flash());
//
// A routine runs synchronously up to its first wait, then the engine resumes
// it in the frame's routine step once its wait is over.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace vantage {

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, Until, Operation, Child };
    Kind kind = Kind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<> parent;
        bool finished = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

    // Steps the innermost running coroutine of `root` if its wait is over.
    // Returns true while the routine is unfinished.
    static bool step(Handle root);
    // Runs a new routine up to its first wait.
    static void begin(Handle root);
    // Destroys a routine and every child it is waiting on.
    static void destroyTree(Handle root);

private:
    void destroy() {
        destroyTree(handle_);
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Scaled seconds; stands still while paused.
WaitAwaiter waitSeconds(float seconds);
WaitAwaiter waitRealSeconds(float seconds);
WaitAwaiter nextFrame();
WaitAwaiter waitUntil(std::function<bool()> predicate);
WaitAwaiter waitFor(AsyncOperationPtr operation);
inline WaitAwaiter operator co_await(AsyncOperationPtr operation) {
    return waitFor(std::move(operation));
}

}  // namespace vantage
