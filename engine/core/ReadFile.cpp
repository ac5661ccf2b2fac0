/*
 * Reads a file into a string through POSIX calls, turning a failed open, check or read into a
 * LoadError that carries the path. The opened descriptor is checked for type and size, then read
 * to its end, with the buffer growing if the file proves longer than reported. The size limit is
 * enforced both before and after reading.
 */
#include "engine/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantage {
namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string sizeText(size_t bytes) {
    // 1048576 gives "1 MB"; 1572864 is not a whole multiple and gives "1572864 bytes".
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

LoadResult<std::string> readRegularFile(const std::string& path, size_t maxBytes) {
    const auto fail = [&path](const std::string& why) { return LoadError(path, "", why); };
    // Non-blocking so that a FIFO with no writer cannot hold the open.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return fail(std::string("cannot open the file: ") + std::strerror(errno));
    struct stat st {};
    // Checking the open descriptor rather than the path means the file checked is the one read.
    if (::fstat(file.fd, &st) != 0)
        return fail(std::string("cannot read the file: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file (a device, pipe or socket)");
    if (uint64_t(st.st_size) > maxBytes)
        return fail("is larger than " + sizeText(maxBytes) + " (" + std::to_string(st.st_size) +
                    " bytes)");
    std::string text;
    text.resize(size_t(st.st_size));
    size_t have = 0;
    // The file may change while it is read: never take more than the cap.
    for (;;) {
        // A full buffer must grow, since a zero-length read would return 0 and look like end of
        // file. Growth stops at maxBytes + 1: that one extra byte proves the file too large.
        if (have == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = ::read(file.fd, text.data() + have, text.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot read the file: ") + std::strerror(errno));
        }
        if (n == 0) break;
        have += size_t(n);
    }
    if (have > maxBytes) return fail("is larger than " + sizeText(maxBytes));
    text.resize(have);
    return text;
}

}  // namespace vantage
