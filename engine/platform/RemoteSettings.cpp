/*
 * Works out which addresses remote settings are fetched from. Resolving reads the optional JSON
 * file first, then chooses each address separately and puts the chosen one through a single check.
 * Problems are logged and leave an address empty instead of being reported to the caller.
 */
#include "engine/platform/RemoteSettings.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/platform/HttpClient.h"

namespace vantage {
namespace {

// An unset variable and one set to nothing both come back empty, so either falls through to the
// next source.
std::string fromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string checked(const std::string& url, const char* what) {
    if (url.empty()) return url;
    if (!HttpClient::trustedUrl(url)) {
        Log::error("remote settings: ", what, " '", url,
                   "' is not an https address (plain http only to this machine); ignored");
        return {};
    }
    return url;
}

}  // namespace

LoadResult<RemoteSettings> RemoteSettings::parseFile(std::string_view text,
                                                     const std::string& file) {
    auto doc = parseJson(text, file);
    if (!doc) return doc.error();
    if (!doc->is_object()) return LoadError(file, "", "must be a JSON object");
    RemoteSettings s;
    for (const auto& [key, value] : doc->items()) {
        std::string* slot = key == "configUrl"     ? &s.configUrl
                            : key == "locationUrl" ? &s.locationUrl
                            : key == "switchesUrl" ? &s.switchesUrl
                                                   : nullptr;
        // One bad entry fails the whole file, and the addresses read before it are dropped too.
        if (!slot) return LoadError(file, "/" + key, "unknown key");
        if (!value.is_string()) return LoadError(file, "/" + key, "must be text");
        *slot = value.get<std::string>();
    }
    return s;
}

RemoteSettings RemoteSettings::resolve(const RemoteSettings& commandLine,
                                       const std::string& dataDir) {
    RemoteSettings file;
    if (!dataDir.empty()) {
        const auto path = std::filesystem::path(dataDir) / "remote.json";
        // With an error code, exists() answers false instead of throwing when the path cannot be
        // examined.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            auto read = readRegularFile(path.string(), kMaxFileBytes);
            auto parsed =
                read ? parseFile(*read, path.string()) : LoadResult<RemoteSettings>(read.error());
            if (parsed)
                file = *parsed;
            else
                Log::error(parsed.error().what(), "; remote settings from it ignored");
        }
    }
    // The check runs after the pick, so a refused command-line address leaves the setting empty;
    // it does not fall back to the environment or the file.
    auto pick = [](const std::string& a, const std::string& b, const std::string& c) {
        return !a.empty() ? a : !b.empty() ? b : c;
    };
    RemoteSettings s;
    s.configUrl =
        checked(pick(commandLine.configUrl, fromEnv("VANTAGE_CONFIG_URL"), file.configUrl),
                "configuration address");
    s.locationUrl =
        checked(pick(commandLine.locationUrl, fromEnv("VANTAGE_LOCATION_URL"), file.locationUrl),
                "location address");
    s.switchesUrl =
        checked(pick(commandLine.switchesUrl, fromEnv("VANTAGE_SWITCHES_URL"), file.switchesUrl),
                "remote-switch address");
    // Done last so that an empty address stays empty; a base ending in "/cfg" becomes "/cfg/".
    if (!s.configUrl.empty() && s.configUrl.back() != '/') s.configUrl += '/';
    return s;
}

}  // namespace vantage
