// The --ads play-test setting: arbitrary text must be read or refused, never
// more than that.
#include <cstdint>
#include <string>

#include "engine/platform/AdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantage;
    AdNetworkScript script;
    std::string error;
    const std::string setting(reinterpret_cast<const char*>(data), size);
    if (AdNetworkScript::parse(setting, script, error)) {
        for (float s : script.loadSeconds)
            if (!(s >= 0 && s <= 600)) __builtin_trap();
        if (script.preview >= kAdFormatCount) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
