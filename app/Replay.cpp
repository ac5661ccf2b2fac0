/*
 * Converts a recorded attempt to and from JSON and keeps a folder of such files. Reading is
 * strict: the helper functions throw a LoadError that names the place in the document, and
 * Replay::parse turns it into a failed result, so callers get either a fully checked Replay or an
 * error. Writing goes through ReplayFolder::save, which prepares the folder, writes a temporary
 * file, renames it and then prunes old attempts. Fields and limits appear in both toJson and read,
 * so the two must change together.
 */
#include "app/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

#ifndef VANTAGE_BUILD_ID
// Used when the build defines no id of its own.
#define VANTAGE_BUILD_ID "unknown"
#endif

namespace vantage::app {
namespace fs = std::filesystem;

// Returns a reference to a function-local static, so it stays valid for callers that keep it while
// the program runs. Replay::read does not compare it with the id in a file: a replay from another
// build still loads.
const std::string& buildId() {
    static const std::string id = VANTAGE_BUILD_ID;
    return id;
}

namespace {

// The exception must not leave this file's parsing code; Replay::parse runs read inside
// catchLoadError for that reason.
[[noreturn]] void fail(const std::string& file, const std::string& at, const std::string& why) {
    throw LoadError(file, at, why);
}

// The key is looked up before it is indexed because indexing a const Json object with an absent
// key is undefined. The result refers into obj, so obj must outlive it.
const Json& need(const Json& obj, const char* key, const std::string& file, const std::string& at) {
    if (!obj.contains(key)) fail(file, at, std::string("missing \"") + key + "\"");
    return obj[key];
}

// Accepts whole and fractional numbers; both bounds are inclusive.
double finite(const Json& v, const std::string& file, const std::string& at, double lo, double hi) {
    if (!v.is_number()) fail(file, at, "expected a number");
    const double d = v.get<double>();
    // NaN compares false with both bounds, so it needs the isfinite test to be refused.
    if (!std::isfinite(d) || d < lo || d > hi)
        fail(file, at,
             "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return d;
}

// Both bounds are inclusive. A number written as 2.0 is refused, since it is stored as floating
// point. lo must be above INT64_MIN, because lo - 1 serves as the out-of-range marker.
int64_t whole(const Json& v, const std::string& file, const std::string& at, int64_t lo,
              int64_t hi) {
    if (!v.is_number_integer()) fail(file, at, "expected a whole number");
    // Unsigned numbers past int64's range read as negative and are refused too.
    const int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)
                          ? lo - 1
                          : v.get<int64_t>();
    if (n < lo || n > hi)
        fail(file, at,
             "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

}  // namespace

// The field names written here have to match the list of known names in read, which refuses a
// field it does not know.
Json Replay::toJson() const {
    Json j;
    j["replay"] = kFormat;
    j["build"] = build;
    j["level"] = level;
    j["rifle"] = rifle;
    j["seed"] = seed;
    j["sensitivity"] = sensitivity;
    j["random"] = random;
    j["screen"] = {screen.x, screen.y};
    // Each inner pair starts with a string, so the braces build an object, whereas the two plain
    // numbers of "screen" build an array. The accumulator is stored among the clock values
    // although it is a separate member of Replay.
    j["clock"] = {{"time", clock.time},
                  {"fixedTime", clock.fixedTime},
                  {"unscaledTime", clock.unscaledTime},
                  {"deltaTime", clock.deltaTime},
                  {"unscaledDeltaTime", clock.unscaledDeltaTime},
                  {"timeScale", clock.timeScale},
                  {"frameCount", clock.frameCount},
                  {"accumulator", accumulator}};
    // Starting from an explicit object makes an empty set of preferences come out as {} and not
    // null, which read would refuse.
    Json p = Json::object();
    for (const auto& [key, value] : prefs) {
        // A value that is neither an int nor a string is left out; read accepts only these two
        // kinds.
        if (const int* i = std::get_if<int>(&value)) p[key] = *i;
        if (const std::string* s = std::get_if<std::string>(&value)) p[key] = *s;
    }
    j["prefs"] = p;
    // Frames of one length run together: a fixed-step run is a single entry.
    Json frames = Json::array();
    // Counts how far the same delta repeats, then jumps past that run. Deltas 0.5, 0.5, 0.25 give
    // [[0.5, 2], [0.25, 1]]. The comparison is exact, so frames that differ in the last bit stay
    // separate and expand to the same values on reading.
    for (size_t i = 0; i < deltas.size();) {
        size_t n = 1;
        while (i + n < deltas.size() && deltas[i + n] == deltas[i])
            ++n;
        frames.push_back({deltas[i], n});
        i += n;
    }
    j["frames"] = frames;
    j["input"] = input;
    j["report"] = report;
    return j;
}

// The file name is used for error messages only; nothing is opened here.
LoadResult<Replay> Replay::parse(std::string_view text, const std::string& file) {
    auto doc = parseJson(text, file);
    if (!doc) return doc.error();
    return catchLoadError([&] { return read(*doc, file); });
}

LoadResult<Replay> Replay::load(const std::string& path) {
    auto text = readRegularFile(path, kMaxFileBytes);
    if (!text) return text.error();
    return parse(*text, path);
}

// Checks and fills the fields one after another and throws at the first problem, so a half-filled
// Replay is never returned.
Replay Replay::read(const Json& doc, const std::string& file) {
    if (!doc.is_object()) fail(file, "", "expected a replay object");
    static const char* const kKnown[] = {"replay",      "build",  "level",  "rifle", "seed",
                                         "sensitivity", "random", "screen", "clock", "prefs",
                                         "frames",      "input",  "report"};
    // Runs before the format check, so a file with both an extra field and another format number
    // is reported for the field.
    for (const auto& item : doc.items()) {
        // A named copy: lambdas may not capture structured bindings on older clang.
        const std::string& k = item.key();
        if (std::find_if(std::begin(kKnown), std::end(kKnown),
                         [&](const char* n) { return k == n; }) == std::end(kKnown))
            fail(file, "/" + k, "unknown field '" + k + "'");
    }
    // A format from 2 to 1000 gets the message about another format; anything outside 1 to 1000
    // fails inside whole with a range message.
    if (whole(need(doc, "replay", file, ""), file, "/replay", 1, 1000) != kFormat)
        fail(file, "/replay", "a replay of another format (this build reads format 1)");
    Replay r;
    const Json& build = need(doc, "build", file, "");
    if (!build.is_string() || build.get<std::string>().size() > 200)
        fail(file, "/build", "expected a short text");
    r.build = build.get<std::string>();
    r.level = int(whole(need(doc, "level", file, ""), file, "/level", 1, 15));
    r.rifle = int(whole(need(doc, "rifle", file, ""), file, "/rifle", 0, 1000));
    const Json& seed = need(doc, "seed", file, "");
    // whole cannot be used here because it stops at INT64_MAX, while a seed may use all 64 bits.
    // The second half accepts a value held as a signed integer, provided it is not negative.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
        fail(file, "/seed", "expected a whole number, 0 or more");
    r.seed = seed.get<uint64_t>();
    r.sensitivity = int(whole(need(doc, "sensitivity", file, ""), file, "/sensitivity", 0, 1000));

    const Json& random = need(doc, "random", file, "");
    if (!random.is_array() || random.size() != 4) fail(file, "/random", "expected four numbers");
    for (size_t i = 0; i < 4; ++i)
        r.random[i] = uint32_t(
            whole(random[i], file, "/random/" + std::to_string(i), 0, int64_t(UINT32_MAX)));
    // The OR is zero only when each of the four words is zero, so a state such as 0, 0, 0, 1
    // passes.
    if ((r.random[0] | r.random[1] | r.random[2] | r.random[3]) == 0)
        fail(file, "/random", "a generator state of all zeros");

    const Json& screen = need(doc, "screen", file, "");
    if (!screen.is_array() || screen.size() != 2) fail(file, "/screen", "expected [width, height]");
    for (int i = 0; i < 2; ++i)
        r.screen[i] =
            float(finite(screen[size_t(i)], file, "/screen/" + std::to_string(i), 1, 16384));

    const Json& clock = need(doc, "clock", file, "");
    if (!clock.is_object()) fail(file, "/clock", "expected an object");
    // Ten years of play is far more than any clock reaches.
    constexpr double kMaxSeconds = 3.2e8;
    // Reads one required clock value, from 0 up to the given limit, and reports it under /clock/
    // and its key.
    auto seconds = [&](const char* key, double hi) {
        return finite(need(clock, key, file, "/clock"), file, std::string("/clock/") + key, 0, hi);
    };
    r.clock.time = seconds("time", kMaxSeconds);
    r.clock.fixedTime = seconds("fixedTime", kMaxSeconds);
    r.clock.unscaledTime = seconds("unscaledTime", kMaxSeconds);
    // The limit of 100 equals the largest unscaled delta accepted below, 1, times the largest time
    // scale, 100.
    r.clock.deltaTime = float(seconds("deltaTime", 100));
    r.clock.unscaledDeltaTime = float(seconds("unscaledDeltaTime", 1));
    r.clock.timeScale = float(seconds("timeScale", 100));
    r.clock.frameCount = whole(need(clock, "frameCount", file, "/clock"), file, "/clock/frameCount",
                               0, int64_t(1) << 40);
    r.accumulator = seconds("accumulator", 10);

    const Json& prefs = need(doc, "prefs", file, "");
    if (!prefs.is_object()) fail(file, "/prefs", "expected an object of keys");
    if (prefs.size() > kMaxPrefs) fail(file, "/prefs", "too many keys");
    for (const auto& [key, value] : prefs.items()) {
        if (key.empty() || key.size() > 256) fail(file, "/prefs", "a key of 1 to 256 characters");
        // Strings stay strings and everything else must be a whole number in the 32-bit range, so
        // true, null or 1.5 is refused.
        if (value.is_string())
            r.prefs.emplace_back(key, value.get<std::string>());
        else
            r.prefs.emplace_back(key,
                                 int(whole(value, file, "/prefs/" + key, INT32_MIN, INT32_MAX)));
    }

    const Json& frames = need(doc, "frames", file, "");
    if (!frames.is_array()) fail(file, "/frames", "expected [[delta, count], ...]");
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string at = "/frames/" + std::to_string(i);
        const Json& f = frames[i];
        if (!f.is_array() || f.size() != 2) fail(file, at, "expected [delta, count]");
        const float delta = float(finite(f[0], file, at + "/0", 0, 1));
        // The upper bound is the room left under kMaxFrames, checked before the vector grows, so a
        // short entry with a huge count cannot take up memory. After 216000 frames the bound is 0,
        // below the minimum of 1, and one more entry fails.
        const int64_t count =
            whole(f[1], file, at + "/1", 1, kMaxFrames - int64_t(r.deltas.size()));
        r.deltas.insert(r.deltas.end(), size_t(count), delta);
    }

    r.input = need(doc, "input", file, "");
    // Counts the events before InputTimeline::parse goes through them. Input of another shape
    // skips this test and is left to that parser.
    if (r.input.is_object() && r.input.contains("events") && r.input["events"].is_array() &&
        r.input["events"].size() > kMaxEvents)
        fail(file, "/input/events", "too many events");
    // The timeline parser knows only its own part of the document, so its error is thrown again
    // with "/input" in front: a place of "/events/3" becomes "/input/events/3".
    auto timeline = InputTimeline::parse(r.input, file);
    if (!timeline) {
        const LoadError& e = timeline.error();
        fail(file, "/input" + e.place, e.reason);
    }
    r.timeline = std::move(*timeline);

    r.report = need(doc, "report", file, "");
    // Only the kind is checked; what the report contains is taken as it is.
    if (!r.report.is_object()) fail(file, "/report", "expected an object");
    return r;
}

// ---- the folder -------------------------------------------------------------

namespace {

constexpr const char* kPrefix = "attempt-";
constexpr const char* kSuffix = ".json";

// The length test asks for at least one character between prefix and suffix: they take 8 and 5, so
// a name needs 14 or more. Temporary files start with a dot and therefore do not match.
bool isReplayName(const std::string& name) {
    return name.size() > std::strlen(kPrefix) + std::strlen(kSuffix) && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

// Writes all of `text` to a new file and syncs it; false with errno kept.
bool writeNewFile(const fs::path& path, const std::string& text) {
    // O_EXCL makes the call fail if the name already exists, so save removes a leftover temporary
    // file first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal arrived before anything was written; done has not moved, so the same bytes are
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's log line.
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    const int saved = errno;
    if (::close(fd) != 0 && ok) ok = false;
    if (!ok) errno = saved;
    return ok;
}

// Syncing the file alone does not make its new name durable; the folder entry needs a sync of its
// own. Failure is ignored, as the replay is already in place by then.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Makes the folder on first use. symlink_status does not follow links, so a link to a folder is
// refused just like a plain file.
bool ReplayFolder::ready() const {
    std::error_code ec;
    const auto status = fs::symlink_status(folder_, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        Log::error("replays: cannot use ", folder_.string(), ": ", ec.message());
        return false;
    }
    if (status.type() == fs::file_type::not_found) {
        // Makes only the last part of the path; the parent folder must already exist.
        if (!fs::create_directory(folder_, ec)) {
            Log::error("replays: cannot make ", folder_.string(), ": ", ec.message());
            return false;
        }
        return true;
    }
    if (status.type() != fs::file_type::directory) {
        Log::error("replays: ", folder_.string(),
                   " is not a folder (a link or a file); no replay kept");
        return false;
    }
    return true;
}

// The stamp must sort by time as text, because list and prune take the order of names for the
// order of play. An empty path means that nothing was kept.
fs::path ReplayFolder::save(const Replay& replay, const std::string& stamp) const {
    if (!ready()) return {};
    char level[16];
    std::snprintf(level, sizeof level, "-level%02d", replay.level);
    // A second attempt kept in the same millisecond gets a letter after the
    // time, which sorts after the first.
    std::error_code ec;
    fs::path target;
    // Tries the bare stamp first, then the letters b to z, 26 names in all. The level is padded to
    // two digits, so level 2 ends in "-level02.json".
    for (char n = 0; n < 26; ++n) {
        const std::string mark = n ? std::string(1, char('a' + n)) : std::string();
        target = folder_ / (kPrefix + stamp + mark + level + kSuffix);
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    // True only when the loop ran out of names without finding a free one.
    if (fs::exists(fs::symlink_status(target, ec))) {
        Log::error("replays: too many attempts kept at ", stamp, "; this one is not kept");
        return {};
    }
    // Lies in the same folder as the target, so the rename stays within one file system and swaps
    // the name in a single step. The dot and ".part" are what prune looks for.
    const fs::path temp = folder_ / ("." + target.filename().string() + ".part");
    // A leftover of the same name would make the exclusive open in writeNewFile fail.
    fs::remove(temp, ec);
    const std::string text = replay.toJson().dump() + "\n";
    if (!writeNewFile(temp, text)) {
        Log::error("replays: cannot write ", temp.string(), ": ", std::strerror(errno),
                   "; this attempt is not kept");
        // Comes after the log line, since removing the file may change errno.
        fs::remove(temp, ec);
        return {};
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Log::error("replays: cannot rename ", temp.string(), ": ", std::strerror(errno));
        fs::remove(temp, ec);
        return {};
    }
    syncFolder(folder_);
    // Runs only after the new file has its final name, so a failed save does not cost an older
    // attempt.
    prune();
    return target;
}

std::vector<fs::path> ReplayFolder::list() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With a missing or unreadable folder ec is set at once and the list comes back empty.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Links are left out even when they point to a regular file, because the type is read
        // without following them.
        if (isReplayName(name) && it->symlink_status(ec).type() == fs::file_type::regular)
            out.push_back(it->path());
    }
    // Names begin with the time, so their order is the order of play.
    std::sort(out.begin(), out.end());
    return out;
}

void ReplayFolder::prune() const {
    std::error_code ec;
    // Left by a crash mid-write; only one copy of the game uses the folder.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".") && name.ends_with(".part")) fs::remove(it->path(), ec);
    }
    const auto files = list();
    // Removes from the oldest end: with 23 files and kKeep at 20, indexes 0, 1 and 2 go. Adding to
    // i, where subtracting from the size would wrap below zero, keeps the loop idle when there are
    // fewer than 20.
    for (size_t i = 0; i + kKeep < files.size(); ++i)
        fs::remove(files[i], ec);
}

}  // namespace vantage::app
