/*
 * Decides whether a link may leave the program and hands the permitted ones on. A link enters
 * through open, which asks allowed first: length and characters, then the scheme, then what
 * follows the two slashes. Only a link that passes reaches the virtual launch, which either gives
 * it to SDL or appends it to a list. The shared opener is looked up in the engine's services, and
 * a recording one is put there when none is found.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifndef VANTAGE_STORE_SCHEME
// A build can define its own scheme beforehand; this is only the default.
#define VANTAGE_STORE_SCHEME "market"
#endif

namespace vantage {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Printable ASCII only, and none of what a shell, a glob or the desktop
// opener's own script could take for syntax; anything else must come
// percent-encoded. '&' passes: the link reaches the opener as one argument,
// never through a shell, and every query string with two fields holds one.
bool safeCharacters(std::string_view url) {
    constexpr std::string_view kForbidden = "`$;|<>(){}[]\\\"'!*^";
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c <= 0x20 || c >= 0x7f) return false;
        if (kForbidden.find(c) != std::string_view::npos) return false;
        // The size test comes first so nothing is read past the end: in "a%4" i is 1 and the size
        // 3, so 3 >= 3 refuses it.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return false;
    }
    return true;
}

std::string schemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
        scheme += lower(c);
    }
    return scheme;
}

}  // namespace

UrlOpener::UrlOpener(std::string storeScheme) : storeScheme_(std::move(storeScheme)) {
    // allowed compares against a lowercased link scheme, so a store scheme given as "Market" would
    // otherwise never match.
    std::transform(storeScheme_.begin(), storeScheme_.end(), storeScheme_.begin(), lower);
}

const char* UrlOpener::buildStoreScheme() {
    return VANTAGE_STORE_SCHEME;
}

bool UrlOpener::allowed(std::string_view url) const {
    if (url.empty() || url.size() > kMaxLength || !safeCharacters(url)) return false;
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return false;
    const std::string_view afterSlashes = rest.substr(2);
    if (scheme == "http" || scheme == "https") {
        const std::string_view host = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
        // No user part: "https://store.example@elsewhere" would not go where it reads.
        return !host.empty() && host.find('@') == std::string_view::npos && host[0] != ':';
    }
    return !storeScheme_.empty() && scheme == storeScheme_ && !afterSlashes.empty();
}

bool UrlOpener::open(std::string_view url) {
    if (!allowed(url)) {
        // Cut and escaped: the refused text itself may be hostile.
        std::string shown;
        for (char c : url.substr(0, 200))
            shown += (c < 0x20 || c >= 0x7f) ? '?' : c;
        Log::error("link refused: \"", shown, "\"");
        return false;
    }
    const std::string link(url);
    if (!launch(link)) {
        Log::error("link could not be opened: ", link);
        return false;
    }
    Log::info("link opened: ", link);
    return true;
}

UrlOpener& UrlOpener::get() {
    if (!Engine::exists()) {
        // With no engine there are no services to hold an opener, so one static recorder serves
        // all such calls and its list carries over between them.
        static RecordingUrlOpener detached;
        return detached;
    }
    Services& services = Engine::current().services();
    if (UrlOpener* found = services.find<UrlOpener>()) return *found;
    auto standIn = std::make_shared<RecordingUrlOpener>();
    // Taken before the move below, which leaves standIn null.
    UrlOpener& ref = *standIn;
    services.provide<UrlOpener>(std::move(standIn));
    return ref;
}

bool SdlUrlOpener::launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("the system cannot open links: ", SDL_GetError());
        return false;
    }
    return true;
}

bool RecordingUrlOpener::launch(const std::string& url) {
    if (failLaunch) return false;
    opened.push_back(url);
    return true;
}

}  // namespace vantage
