// Input timelines come from files given on the command line.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

// Parses the bytes as an input timeline and, if that succeeds, plays it for 30 frames. Each input
// gets its own engine, while the log is switched off once for the whole process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        vantage::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    vantage::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto loaded = vantage::ScriptedInput::parse(text, "fuzz.json");
    if (loaded) {
        vantage::ScriptedInput::play(*loaded);
        engine.runFrames(30);
    }
    return 0;
}
