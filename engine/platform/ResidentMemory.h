#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantage {

// Where the process's resident memory sits, from the kernel's map of it
// (/proc/self/smaps). A software GL driver maps tens of megabytes of its own
// code (Mesa's rasteriser and the LLVM it compiles shaders with); a phone's
// GPU driver maps far less, so the game's figure is watched without it.
class ResidentMemory {
public:
    // Kilobytes resident in mappings of the GL driver's libraries, read from
    // smaps text. Lines it does not understand are passed over.
    static uint64_t driverLibraryKb(std::string_view smaps);
    // The same for this process now, in MB; 0 when its map cannot be read.
    static double driverLibraryMb();
    // True for the path of a GL driver's library.
    static bool isDriverLibrary(std::string_view path);

    struct Range {
        uintptr_t begin = 0, end = 0;
        uint64_t residentKb = 0;
    };
    // Mappings of files that can only ever hold the file's own bytes: private,
    // never writable, with no page of their own (Anonymous: 0 kB), so dropping
    // their pages loses nothing. From smaps text; malformed entries are left out.
    static std::vector<Range> cleanFileMappings(std::string_view smaps);
    // Lets this process's resident pages of those mappings go: the code and
    // read-only data that loading ran once (the GL driver's compiler
    // registering itself, the game's own start) stop counting until touched
    // again, when the kernel maps them back from the page cache. Kilobytes
    // that were resident in them; 0 when the map cannot be read.
    static uint64_t releaseCleanFilePages();
};

}  // namespace vantage
