#include "engine/platform/RemoteSettings.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/CappedFile.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ShallowJson.h"

namespace vantage {
namespace {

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

bool RemoteSettings::parseFile(std::string_view text, RemoteSettings& out, std::string& error) {
    // One level is all the file has.
    const auto doc = parseShallowJson(text, 2);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object of texts";
        return false;
    }
    RemoteSettings s;
    for (const auto& [key, value] : doc.items()) {
        std::string* slot = key == "configUrl"     ? &s.configUrl
                            : key == "locationUrl" ? &s.locationUrl
                            : key == "switchesUrl" ? &s.switchesUrl
                                                   : nullptr;
        if (!slot) {
            error = "unknown key '" + key + "'";
            return false;
        }
        if (!value.is_string()) {
            error = "'" + key + "' must be text";
            return false;
        }
        *slot = value.get<std::string>();
    }
    out = s;
    return true;
}

RemoteSettings RemoteSettings::resolve(const RemoteSettings& commandLine,
                                       const std::string& dataDir) {
    RemoteSettings file;
    if (!dataDir.empty()) {
        const auto path = std::filesystem::path(dataDir) / "remote.json";
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::string text, error;
            if (!readCappedFile(path, kMaxFileBytes, text, error) || !parseFile(text, file, error))
                Log::error(path.string(), ": ", error, "; remote settings from it ignored");
        }
    }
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
    if (!s.configUrl.empty() && s.configUrl.back() != '/') s.configUrl += '/';
    return s;
}

}  // namespace vantage
