#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonFile.h"
#include "engine/core/LoadError.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputTimeline.h"
#include "engine/platform/PreferenceStore.h"

namespace vantage::app {

// This program's build, as replays name it.
const std::string& buildId();

// One level attempt as recorded: what the level started from (clock, random
// generator, progress, the run's statics), the length of every frame and the
// input the frames took, in the format `--input` reads, and the report the
// attempt came to. Played back it reaches the same report.
//
//   {"replay": 1, "build": "...", "level": 2, "rifle": 0, "seed": 1,
//    "sensitivity": 5, "random": [a, b, c, d], "screen": [w, h],
//    "clock": {"time", "fixedTime", "unscaledTime", "deltaTime",
//              "unscaledDeltaTime", "timeScale", "frameCount", "accumulator"},
//    "prefs": {"key": 1 | "text", ...},
//    "frames": [[delta, count], ...],
//    "input": {"coords": "pixels", "events": [...]},
//    "report": {...}}
struct Replay {
    static constexpr int kFormat = 1;
    // Files come from the player's folder or anywhere on the command line.
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;
    static constexpr int64_t kMaxFrames = int64_t(60) * 60 * 60;  // an hour at 60 fps
    static constexpr size_t kMaxEvents = 500000;
    static constexpr size_t kMaxPrefs = 4096;

    std::string build;
    int level = 1;
    int rifle = 0;
    uint64_t seed = 0;
    int sensitivity = 5;
    Random::State random{};
    Vec2 screen{1920.0f, 1080.0f};
    Time::Clock clock;
    double accumulator = 0;
    std::vector<std::pair<std::string, PreferenceStore::Value>> prefs;
    std::vector<float> deltas;  // one per frame
    Json input = Json::object();
    InputTimeline timeline;  // `input`, read
    Json report = Json::object();

    Json toJson() const;
    static LoadResult<Replay> parse(std::string_view text, const std::string& file);
    // A regular file of at most kMaxFileBytes.
    static LoadResult<Replay> load(const std::string& path);

private:
    static Replay read(const Json& doc, const std::string& file);
};

// The data folder's `replays/`: the last kKeep attempts.
class ReplayFolder {
public:
    static constexpr size_t kKeep = 20;

    explicit ReplayFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& path() const { return folder_; }

    // Written whole or not at all (a temporary file, synced, then renamed), so
    // a full disk or a crash never leaves half a replay; then the oldest
    // beyond kKeep go. The new file's path, or empty with an error line.
    std::filesystem::path save(const Replay& replay, const std::string& stamp) const;
    // Replay files, oldest first.
    std::vector<std::filesystem::path> list() const;

private:
    bool ready() const;
    void prune() const;

    std::filesystem::path folder_;
};

}  // namespace vantage::app
