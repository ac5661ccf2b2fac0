/*
 * Records how a long task ended and tells its listeners once. The task reports progress and then
 * calls `complete`, which runs the waiting callbacks in the order they were added.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantage {

// Something that finishes over several frames (scene load, web request).
// Completion is always observed on the main thread.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void setProgress(float p) { progress_ = p; }
    void complete(std::string error = {}) {
        // The first completion wins; a later error is dropped.
        if (done_) return;
        error_ = std::move(error);
        done_ = true;
        // With `done_` set and the list moved out, a callback that calls `whenDone` runs its
        // listener at once and cannot disturb this loop.
        auto callbacks = std::move(onDone_);
        for (auto& cb : callbacks)
            cb(*this);
    }
    void whenDone(std::function<void(AsyncOperation&)> cb) {
        if (done_)
            cb(*this);
        else
            onDone_.push_back(std::move(cb));
    }

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> onDone_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace vantage
