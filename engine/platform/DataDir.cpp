/*
 * Picks the folder for saved data, creates it and claims it for this process. resolve asks choose
 * for a path and then lets claim take an exclusive lock on a file inside; a failure goes through
 * refuse, which marks the folder unusable and keeps the reason. The claim lasts as long as a copy
 * of lock_ exists. A read-only folder that already holds saved progress can be used without a
 * lock.
 */
#include "engine/platform/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace vantage {
namespace fs = std::filesystem;

namespace {

// Relative XDG values are to be ignored, as are empty ones.
bool absoluteSetting(const char* value) {
    return value && *value && fs::path(value).is_absolute();
}

// The process id the owner wrote into the lock file, for the message.
std::string ownerOf(int fd) {
    char text[24] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    // Stops at the first character that is not a digit, so a file holding 1234 and a newline gives
    // 1234, and an empty or unreadable one gives no process text.
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pid += text[i];
    return pid.empty() ? "" : " (process " + pid + ")";
}

}  // namespace

// An XDG_DATA_HOME of "data" is relative and skipped, so with HOME at /home/me the result is
// /home/me/.local/share/vantage. An empty path means there was nothing to choose from.
fs::path DataDir::choose(const std::string& requested, const char* xdgDataHome, const char* home) {
    if (!requested.empty()) return fs::path(requested);
    if (absoluteSetting(xdgDataHome)) return fs::path(xdgDataHome) / "vantage";
    if (home && *home) return fs::path(home) / ".local" / "share" / "vantage";
    return {};
}

DataDir DataDir::resolve(const std::string& requested) {
    DataDir dir;
    dir.requested_ = !requested.empty();
    dir.path_ = choose(requested, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.path_.empty()) {
        dir.refuse("neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return dir;
    }
    std::error_code ec;
    fs::create_directories(dir.path_, ec);
    // Saved now because the folder test below reuses ec; that test decides, not the result of the
    // creation.
    const std::string why = ec ? ec.message() : "not a folder";
    if (!fs::is_directory(dir.path_, ec)) {
        dir.refuse(why);
        return dir;
    }
    dir.claim();
    return dir;
}

void DataDir::refuse(const std::string& why) {
    usable_ = false;
    problem_ = why;
    Log::error("data folder: cannot use ", path_.string(), ": ", why);
}

// flock rather than a record lock: SQLite's own locks on the store are record
// locks, and the two never interfere.
void DataDir::claim() {
    const fs::path file = lockFile();
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    // Kept because the second open below can overwrite errno, and the messages need the first
    // cause.
    const int createErrno = errno;
    bool writable = fd >= 0;
    if (fd < 0 && (createErrno == EACCES || createErrno == EROFS || createErrno == EPERM)) {
        // A lock file that exists but cannot be written can still be locked, so it is tried again
        // read-only and without creating it.
        fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            // Nothing can be made here: only saved progress to show is worth it.
            std::error_code ec;
            if (!fs::is_regular_file(fs::symlink_status(prefsFile(), ec))) {
                refuse(std::string("cannot create files in it (") + std::strerror(createErrno) +
                       ")");
                return;
            }
            Log::error("data folder: ", path_.string(),
                       " is read-only; a second copy of the game would go unnoticed");
            usable_ = true;
            return;
        }
    }
    if (fd < 0) {
        refuse(file.filename().string() + (createErrno == ELOOP
                                               ? " is a symbolic link"
                                               : ": " + std::string(std::strerror(createErrno))));
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        refuse(file.filename().string() + " is not a regular file");
        return;
    }
    // Does not wait: EWOULDBLOCK means another open of the file holds the lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before ownerOf and close, which may change errno.
        const int lockErrno = errno;
        const std::string owner = ownerOf(fd);
        close(fd);
        if (lockErrno == EWOULDBLOCK) {
            taken_ = true;
            refuse("another copy of the game is using it" + owner);
        } else {
            refuse(std::string("cannot lock ") + file.filename().string() + ": " +
                   std::strerror(lockErrno));
        }
        return;
    }
    if (writable) {
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // The lock holds all the same; only the message to a second copy is poorer.
        }
    }
    // Closing the descriptor releases the lock, so it is closed only when the last copy of lock_
    // goes.
    lock_ = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        close(*held);
        delete held;
    });
    usable_ = true;
}

}  // namespace vantage
