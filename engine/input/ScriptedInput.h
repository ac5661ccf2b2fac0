#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/input/InputTimeline.h"

namespace vantage {

// Plays an input timeline into the input system: each frame, just before the
// input step, the events that are due are posted exactly as the platform
// posts real ones. Headless and windowed runs alike; tests too.
class ScriptedInput {
public:
    // A regular file of at most kMaxFileBytes.
    static LoadResult<InputTimeline> loadFile(const std::string& path);
    static LoadResult<InputTimeline> parse(const std::string& text, const std::string& file);

    // For the app's --input FILE: loads and plays; false (with a log line
    // naming file, pointer and reason) when the file cannot be used.
    static bool install(const std::string& path);
    // Plays a timeline on the current engine from the next frame on,
    // replacing one that is playing.
    static ScriptedInput& play(InputTimeline timeline);

    ScriptedInput();
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Every event posted, every drag and tap released.
    bool finished() const;
    // Frames played so far.
    int64_t frame() const { return frame_; }

    // Engine side: one step (run by the Input phase hook).
    void update();

private:
    using Event = InputTimeline::Event;
    struct Drag {
        Event event;
        int64_t startFrame;
        double startTime;
    };
    struct Release {
        int64_t frame;
        InputEvent event;
    };

    void fire(const Event& e);
    void click(const Event& e);
    bool advance(const Drag& d);
    int64_t device(int finger) const;
    void postFinger(InputEvent::Type type, int finger, Vec2 at);

    Engine& engine_;
    Engine::HookId hook_;
    std::optional<InputTimeline> timeline_;
    std::vector<bool> fired_;
    std::vector<Drag> drags_;
    std::vector<Release> releases_;
    std::map<int, Vec2> lastPosition_;  // per script finger, in the script's coordinates
    int64_t frame_ = -1;
    double startTime_ = 0;
    double now_ = 0;
};

}  // namespace vantage
