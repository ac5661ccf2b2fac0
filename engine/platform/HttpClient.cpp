/*
 * Splits a web address into scheme and host and decides from those two alone whether it is
 * acceptable. Both public checks go through splitUrl, so they refuse the same malformed input
 * before they compare schemes. The install function hands the client to the engine's services and
 * has it polled in the Input phase.
 */
#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"

namespace vantage {
namespace {

struct UrlParts {
    std::string scheme, host;
};

std::string lower(std::string_view s) {
    std::string out;
    for (const char c : s)
        out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool splitUrl(std::string_view url, UrlParts& parts) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    parts.scheme = lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false;  // no credentials in links
    // An IPv6 host has colons of its own, so the brackets mark its end, not the first colon.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        parts.host = lower(authority.substr(1, close - 1));
    } else {
        parts.host = lower(authority.substr(0, authority.find(':')));
    }
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return !parts.host.empty();
}

}  // namespace

bool HttpClient::validUrl(std::string_view url) {
    UrlParts parts;
    return splitUrl(url, parts) && (parts.scheme == "http" || parts.scheme == "https");
}

bool HttpClient::trustedUrl(std::string_view url) {
    UrlParts parts;
    if (!splitUrl(url, parts)) return false;
    if (parts.scheme == "https") return true;
    if (parts.scheme != "http") return false;
    if (parts.host == "localhost" || parts.host == "::1") return true;
    // 127.x.y.z written as an address, not a name that merely starts so.
    const bool numeric = std::all_of(parts.host.begin(), parts.host.end(), [](char c) {
        return c == '.' || std::isdigit(static_cast<unsigned char>(c));
    });
    return numeric && parts.host.rfind("127.", 0) == 0;
}

HttpRequestPtr HttpClient::makeRequest(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    return request;
}

void installHttpClient(Engine& engine, std::shared_ptr<HttpClient> client) {
    // Taken before the move below empties client. Being weak, it does not keep a replaced client
    // alive.
    std::weak_ptr<HttpClient> weak = client;
    engine.services().provide<HttpClient>(std::move(client));
    engine.addHook(Phase::Input, [weak] {
        // The slot may have been replaced or emptied since.
        if (auto live = weak.lock()) live->poll();
    });
}

}  // namespace vantage
