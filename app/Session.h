#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/DataDir.h"

namespace vantage {
class ScriptedInput;
}

namespace vantage::app {

// One run of the game, shared by the headless and the windowed loops:
// services, data folder, seed, the first scene, the frame budget, the report.
class Session {
public:
    explicit Session(AppOptions options);
    ~Session();

    // Sets up services and loads the first scene; false with `error` set when
    // the game cannot start.
    bool start(std::string& error);
    // The exit status for a failed start: 64 for an unusable --data-dir, 75
    // for a data folder another copy holds, 1 otherwise.
    int failureStatus() const { return failureStatus_; }
    void frame(float delta);
    // The frame budget is used up, the game asked to quit or the process was
    // asked to stop (SIGINT, SIGTERM).
    bool finished() const;
    // A --level run whose level is over: its end panel is shown or its scene
    // was left.
    bool levelOver() const;
    // A run from the boot scene has opened the menu and played its timeline.
    bool bootOver() const;
    int framesRun() const { return framesRun_; }
    // Input from the window. While a replay's recorded frames or an input
    // timeline drive the game it is dropped: a pointer crossing the window or
    // another window taking focus would make the run play out otherwise than
    // recorded. Then the player has the game.
    void postLive(const InputEvent& event);
    bool liveInputTaken() const;
    std::string reportJson() const;

    Engine& engine() { return *engine_; }
    // Null in a replay, or without a data folder to keep replays in.
    ReplayRecorder* recorder() { return recorder_.get(); }
    // The attempt to play for the end panel's REPLAY: the one just kept, or
    // in a replay the replay itself. Empty when there is none.
    std::string lastAttempt() const;
    bool hasAttempt() const;
    // Asked after each frame: the run that takes over from this one, if any.
    // The end panel's REPLAY plays the attempt just played; a replay left for
    // the menu goes back to the game itself. `given` is the command line's.
    std::optional<AppOptions> handOver(const AppOptions& given);
    const AppOptions& options() const { return options_; }

private:
    void startRemoteServices(const DataDir& dir);
    void startSystemServices(const DataDir& dir);
    void startAdServices(const DataDir& dir);
    void startReplay();

    AppOptions options_;
    // Declared before the engine so it outlives it: the folder stays locked until
    // the store is closed.
    DataDir dataDir_;
    std::unique_ptr<Engine> engine_;
    std::optional<Replay> replay_;
    std::unique_ptr<ReplayRecorder> recorder_;
    int framesRun_ = 0;
    int failureStatus_ = 1;
    double firstFrameMs_ = -1.0;
    double menuAt_ = -1.0;  // game seconds when the menu scene went live
    uint64_t menuListener_ = 0;
    uint64_t trimListener_ = 0;
    ScriptedInput* scripted_ = nullptr;  // from process start to the end of the first frame
};

// SIGINT and SIGTERM ask the run to stop at the end of its frame.
void installStopHandlers();
bool stopRequested();

int runHeadless(const AppOptions& options);
// The window build (SDL2 + OpenGL).
int runWindowed(const AppOptions& options);

}  // namespace vantage::app
