#include "engine/platform/ResidentMemory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include <sys/mman.h>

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

// The parts of a mapping's header line, or nothing when the line is not one:
// "start-end perms offset device inode [path]".
bool mappingHeader(std::string_view line, std::string_view& range, std::string_view& perms,
                   std::string_view& path) {
    range = word(line);
    if (!isAddressRange(range)) return false;
    perms = word(line);
    if (perms.empty()) return false;
    for (int i = 0; i < 3; ++i)
        if (word(line).empty()) return false;
    path = trim(line);
    return true;
}

bool mappingPath(std::string_view line, std::string_view& path) {
    std::string_view range, perms;
    return mappingHeader(line, range, perms, path);
}

// The kilobytes of a "Name: N kB" line, or false when it is not that field
// or its figure cannot be read.
bool fieldKb(std::string_view line, std::string_view name, uint64_t& kb) {
    if (line.substr(0, name.size()) != name) return false;
    line.remove_prefix(name.size());
    const std::string_view number = word(line);
    if (number.empty() || number.size() > 12 || trim(line) != "kB") return false;
    kb = 0;
    for (char c : number) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        kb = kb * 10 + uint64_t(c - '0');
    }
    return true;
}

bool hexAddress(std::string_view s, uintptr_t& out) {
    if (s.empty() || s.size() > 16) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// Calls `line` for each line of `text`.
template <typename F>
void eachLine(std::string_view text, F&& line) {
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        line(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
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
    eachLine(smaps, [&](std::string_view line) {
        std::string_view path;
        uint64_t kb = 0;
        if (mappingPath(line, path))
            inDriver = isDriverLibrary(path);
        else if (inDriver && fieldKb(line, "Rss:", kb))
            total += kb;
    });
    return total;
}

std::vector<ResidentMemory::Range> ResidentMemory::cleanFileMappings(std::string_view smaps) {
    std::vector<Range> out;
    // The mapping being read: a candidate until a field says otherwise.
    Range current;
    bool candidate = false, anonymousSeen = false;
    auto close = [&] {
        if (candidate && anonymousSeen && current.residentKb > 0) out.push_back(current);
        candidate = false;
    };
    eachLine(smaps, [&](std::string_view line) {
        std::string_view range, perms, path;
        if (mappingHeader(line, range, perms, path)) {
            close();
            const size_t dash = range.find('-');
            current = Range{};
            anonymousSeen = false;
            // A file by its absolute path (not [heap], [vdso] or a deleted
            // file), readable, never writable, private.
            candidate = perms.size() == 4 && perms[0] == 'r' && perms[1] == '-' &&
                        perms[3] == 'p' && !path.empty() && path.front() == '/' &&
                        path.find(" (deleted)") == std::string_view::npos &&
                        hexAddress(range.substr(0, dash), current.begin) &&
                        hexAddress(range.substr(dash + 1), current.end) &&
                        current.begin < current.end;
            return;
        }
        uint64_t kb = 0;
        if (!candidate) return;
        if (fieldKb(line, "Rss:", kb)) {
            current.residentKb = kb;
        } else if (fieldKb(line, "Anonymous:", kb)) {
            // A page copied on write (a relocated table) holds what the file does not.
            anonymousSeen = true;
            if (kb != 0) candidate = false;
        } else if (fieldKb(line, "Private_Dirty:", kb) && kb != 0) {
            candidate = false;
        }
    });
    close();
    return out;
}

uint64_t ResidentMemory::releaseCleanFilePages() {
    const auto text = readRegularFile("/proc/self/smaps", kMaxSmapsBytes);
    if (!text) return 0;
    uint64_t released = 0;
    for (const Range& r : cleanFileMappings(*text)) {
        // Only our own page table entries go; the pages stay in the page
        // cache, so what runs again is mapped back without reading the disk.
        if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
            released += r.residentKb;
    }
    return released;
}

double ResidentMemory::driverLibraryMb() {
    const auto text = readRegularFile("/proc/self/smaps", kMaxSmapsBytes);
    return text ? double(driverLibraryKb(*text)) / 1024.0 : 0.0;
}

}  // namespace vantage
