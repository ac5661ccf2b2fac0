#pragma once
#include <string>
#include <string_view>

#include "engine/core/LoadError.h"

namespace vantage {

// Where remote settings come from. Every address is optional: an empty one
// means no request of that kind is ever made.
struct RemoteSettings {
    std::string configUrl;    // base of the content server, ends in "/"
    std::string locationUrl;  // the location service; its "/json" is asked
    std::string switchesUrl;  // the remote-switch document

    bool any() const { return !configUrl.empty() || !locationUrl.empty() || !switchesUrl.empty(); }

    // Each address from the first source that names it: the command line,
    // then the environment (VANTAGE_CONFIG_URL, VANTAGE_LOCATION_URL,
    // VANTAGE_SWITCHES_URL), then `<data folder>/remote.json`. Addresses
    // that are not https (or plain http to this machine) are dropped with a
    // log line.
    static RemoteSettings resolve(const RemoteSettings& commandLine, const std::string& dataDir);

    // The settings file: {"configUrl": ..., "locationUrl": ..., "switchesUrl": ...}.
    // Unknown keys and non-text values are errors.
    static LoadResult<RemoteSettings> parseFile(std::string_view text, const std::string& file);

    static constexpr size_t kMaxFileBytes = 16 * 1024;
};

}  // namespace vantage
