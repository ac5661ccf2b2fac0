#pragma once
#include <cstdint>
#include <string_view>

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
};

}  // namespace vantage
