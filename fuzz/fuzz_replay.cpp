// Replay files come from the data folder or from the command line.
#include <cstdint>
#include <string>

#include "app/Replay.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        vantage::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto loaded = vantage::app::Replay::parse(text, "fuzz.json");
    // What was read writes back and reads again the same.
    if (loaded) {
        const auto again = vantage::app::Replay::parse(loaded->toJson().dump(), "again.json");
        if (!again || again->toJson() != loaded->toJson()) __builtin_trap();
    }
    return 0;
}
