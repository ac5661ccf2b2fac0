/*
 * Delivers each log line to whichever of three sinks are on: stderr, an appended file and a
 * capture string. The on/off switches are atomics, readable without a lock, while the file pointer
 * and the capture state are touched only under gMutex. write does not test gEnabled; info and
 * error do that before building the text.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace vantage {
namespace {
std::atomic<bool> gEnabled{true};
std::atomic<bool> gStderr{true};
std::atomic<bool> gStderrVerbose{true};
std::mutex gMutex;
std::FILE* gFile = nullptr;
bool gCapture = false;
std::string gCaptured;

// A plain file only: a link would have the log written wherever it points,
// and a pipe would block the game until someone reads it.
std::FILE* openAppendOnly(const std::string& path) {
    // O_NONBLOCK keeps open itself from waiting on a pipe that has no reader.
    const int fd = open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    // fstat examines the file actually opened, not whatever the path names by now. Setting
    // O_APPEND alone then clears O_NONBLOCK, which only the open needed.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_APPEND) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "a");
    // On success the stream owns fd, so it is closed here only on failure.
    if (!file) close(fd);
    return file;
}
}  // namespace

void Log::setEnabled(bool on) {
    gEnabled = on;
}
bool Log::enabled() {
    return gEnabled;
}
void Log::setStderr(bool on) {
    gStderr = on;
}
void Log::setStderrVerbose(bool on) {
    gStderrVerbose = on;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    // The old file is already closed, so a failed open leaves no file sink.
    gFile = path.empty() ? nullptr : openAppendOnly(path);
    return gFile != nullptr;
}

void Log::closeFile() {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

void Log::setCapture(bool on) {
    std::lock_guard lock(gMutex);
    gCapture = on;
    // Switching capture on or off discards lines not yet taken.
    gCaptured.clear();
}

std::string Log::takeCaptured() {
    std::lock_guard lock(gMutex);
    std::string out;
    out.swap(gCaptured);
    return out;
}

void Log::write(Level level, std::string_view line) {
    const char* tag = level == Level::Error ? "[error] " : "[info] ";
    std::lock_guard lock(gMutex);
    if (gStderr && (level == Level::Error || gStderrVerbose))
        std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    if (gFile) {
        std::fprintf(gFile, "%s%.*s\n", tag, int(line.size()), line.data());
        // Flushed per line, so the last lines survive a crash of the process.
        std::fflush(gFile);
    }
    if (gCapture) {
        gCaptured += tag;
        gCaptured += line;
        gCaptured += '\n';
    }
}

}  // namespace vantage
