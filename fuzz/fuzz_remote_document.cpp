// The remote configuration document comes from a server: any bytes, applied
// to a fresh record, must end in applied settings or a logged fault.
#include <cstdint>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/XMLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantage;
    static bool quiet = [] {
        Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    Engine engine;
    Assets::clearCache();
    auto* reader = GameObject::create("RemoteConfig")->addComponent<game::XMLReader>();
    const auto doc = game::DataHandler::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    if (doc) {
        game::DataHandler handler;
        handler.FinalXmlDoc = *doc;
        handler.CheckIP();
        reader->MainNode = (*doc)->child("GameData");
        (void)reader->ReadAllCommonXmlData(reader->configs());
        Log::setEnabled(false);  // the document may switch the log on
        engine.runFrames(2);
    }
    Assets::clearCache();
    return 0;
}
