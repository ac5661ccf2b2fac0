#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

namespace vantage::app {

// Records every level attempt of a run into the data folder's replays: from
// the moment the level's scene goes live until its end panel shows, its scene
// is left or the run ends.
class ReplayRecorder {
public:
    ReplayRecorder(Engine& engine, ReplayFolder folder, uint64_t seed);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Around each frame of the run, with the frame's length.
    void beforeFrame(float delta);
    void afterFrame();
    // Keeps an attempt still open (the run ends).
    void finish();
    // The last attempt kept, or empty.
    const std::filesystem::path& lastSaved() const { return lastSaved_; }

private:
    void begin(const std::string& scene);
    void end();
    void record(const InputEvent& e);
    void addEvent(Json event);
    int fingerOf(int64_t device);

    Engine& engine_;
    ReplayFolder folder_;
    uint64_t seed_;
    uint64_t listener_ = 0;
    std::optional<Replay> attempt_;
    std::string scene_;
    Vec2 screen_{0.0f};
    std::map<int64_t, int> fingers_;  // device id to the finger number written
    int nextFinger_ = 0;
    std::filesystem::path lastSaved_;
};

}  // namespace vantage::app
