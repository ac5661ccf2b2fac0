// Scene data from disk: any bytes must end in a loaded scene or a LoadError.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        vantage::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    vantage::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto doc = vantage::parseJson(text, "fuzz.json");
    if (!doc) return 0;
    const auto roots = vantage::SceneLoader::buildScene(*doc, "fuzz.json");
    if (roots) {
        vantage::SceneLoader::commit(*roots);
        engine.runFrames(2);
    }
    return 0;
}
