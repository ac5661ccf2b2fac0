#include "engine/platform/ResidentMemory.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/ReadFile.h"

namespace vantage {
namespace {

// Far above any real map (about 1 MB for a thousand mappings).
constexpr size_t kMaxSmapsBytes = size_t(8) << 20;

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of `s`.
std::string_view word(std::string_view& s) {
    s = trim(s);
    const size_t end = std::min(s.find_first_of(" \t"), s.size());
    const std::string_view w = s.substr(0, end);
    s.remove_prefix(end);
    return w;
}

bool isAddressRange(std::string_view w) {
    const size_t dash = w.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (i != dash && !std::isxdigit(static_cast<unsigned char>(w[i]))) return false;
    return true;
}

// The path of a mapping's header line, or nothing when the line is not one:
// "start-end perms offset device inode [path]".
bool mappingPath(std::string_view line, std::string_view& path) {
    if (!isAddressRange(word(line))) return false;
    for (int i = 0; i < 4; ++i)
        if (word(line).empty()) return false;
    path = trim(line);
    return true;
}

}  // namespace

bool ResidentMemory::isDriverLibrary(std::string_view path) {
    if (path.find("/dri/") != std::string_view::npos) return true;
    const size_t slash = path.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Mesa's drivers and the LLVM they compile with; a phone's vendor driver.
    static constexpr std::array<std::string_view, 6> kPrefixes = {
        "libLLVM", "libgallium", "libGLX_mesa", "libEGL_mesa", "libglapi", "libGLES_"};
    for (std::string_view p : kPrefixes)
        if (base.substr(0, p.size()) == p) return true;
    return false;
}

uint64_t ResidentMemory::driverLibraryKb(std::string_view smaps) {
    uint64_t total = 0;
    bool inDriver = false;
    while (!smaps.empty()) {
        const size_t end = std::min(smaps.find('\n'), smaps.size());
        std::string_view line = smaps.substr(0, end);
        smaps.remove_prefix(std::min(end + 1, smaps.size()));
        std::string_view path;
        if (mappingPath(line, path)) {
            inDriver = isDriverLibrary(path);
            continue;
        }
        if (!inDriver || line.substr(0, 4) != "Rss:") continue;
        line.remove_prefix(4);
        const std::string_view number = word(line);
        if (number.empty() || number.size() > 12 || trim(line) != "kB") continue;
        uint64_t kb = 0;
        bool digits = true;
        for (char c : number) {
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
            kb = kb * 10 + uint64_t(c - '0');
        }
        if (digits) total += kb;
    }
    return total;
}

double ResidentMemory::driverLibraryMb() {
    const auto text = readRegularFile("/proc/self/smaps", kMaxSmapsBytes);
    return text ? double(driverLibraryKb(*text)) / 1024.0 : 0.0;
}

}  // namespace vantage
