/*
 * Records event names in memory and, when a file path is set, appends each as a JSON line through
 * a descriptor opened and closed within the call.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vantage {

Analytics::Analytics(std::filesystem::path file) : file_(std::move(file)) {}

void Analytics::initialize() {
    if (!initialized_)
        Log::info("analytics: initialised, events go to ",
                  file_.empty() ? std::string("memory") : file_.string());
    initialized_ = true;
}

bool Analytics::logEvent(const std::string& name) {
    if (!initialized_) initialize();
    // Recorded before the file is touched, so a failed write still leaves the event in events().
    events_.push_back(name);
    if (file_.empty()) return true;
    const double seconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string line = nlohmann::json{{"event", name}, {"time", seconds}}.dump() + "\n";
    // Appended whole with one write, to a regular file only (never through a
    // link, never blocking on a pipe someone put there).
    const int fd = ::open(
        file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    // The checks stop at the first failure, so nothing is written to a pipe or device, or once the
    // log has reached its cap. The size is taken before the append, so the last line may end past
    // the cap.
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < kMaxBytes &&
              ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok)
        Log::error("analytics: cannot append to ", file_.string(),
                   " (not a writable regular file under ", kMaxBytes / (1024 * 1024),
                   " MB); the event stays in memory");
    return ok;
}

}  // namespace vantage
