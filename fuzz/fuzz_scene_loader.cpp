// Scene data from disk: any bytes must end in a loaded scene or a LoadError.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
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
    const vantage::Json doc = vantage::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    try {
        auto roots = vantage::SceneLoader::buildScene(doc, "fuzz.json");
        vantage::SceneLoader::commit(roots);
        engine.runFrames(2);
    } catch (const vantage::LoadError&) {
    }
    return 0;
}
