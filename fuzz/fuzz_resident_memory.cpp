// The kernel's memory map as the report reads it: any text must be summed
// without a fault, and never more than the whole text could hold.
#include <cstdint>
#include <string_view>

#include "engine/platform/ResidentMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each counted figure takes at least "Rss: N kB" of the text, 12 digits at most.
    const uint64_t kb = vantage::ResidentMemory::driverLibraryKb(text);
    if (kb > uint64_t(size) * 1000000000000ull) __builtin_trap();
    // Every clean mapping found is a real range with something resident.
    for (const auto& r : vantage::ResidentMemory::cleanFileMappings(text))
        if (r.begin >= r.end || r.residentKb == 0) __builtin_trap();
    return 0;
}
