// The small text answers and files of remote configuration: the location
// answer, the remote-switch document, the settings file and the shipped
// advert record. The first byte picks the reader.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/RemoteSwitches.h"
#include "game/ads/Ad_Configs.h"
#include "game/config/DataHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantage;
    static bool quiet = [] {
        Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            (void)game::DataHandler::answerNamesCountry(text);
            break;
        case 1:
            (void)RemoteSwitches::parse(text);
            break;
        case 2:
            (void)RemoteSettings::parseFile(text, "remote.json");
            break;
        default: {
            const auto record = game::Ad_Configs::parse(text, "Ad_Configs.json");
            if (record &&
                (record->M_Ad_ButtonAction.size() != size_t(game::Ad_Configs::kActionCount) ||
                 record->M_Ad_BannerAtPage.size() != size_t(game::Ad_Configs::kPageCount)))
                __builtin_trap();
            break;
        }
    }
    return 0;
}
