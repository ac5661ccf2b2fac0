/*
 * Keeps a set of boolean switches fetched over HTTP, and the random id that goes out with a
 * request once signed in. fetch() starts a request; its completion callback parses the answer,
 * replaces the whole set and then calls the subscribers. Signing in has to come before fetch() for
 * the id to be in that request's headers.
 */
#include "engine/platform/RemoteSwitches.h"

#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace vantage {
namespace {

// Matches the form signInAnonymously() makes: 32 lower-case hex digits. Upper case is refused.
bool looksLikeId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

RemoteSwitches::RemoteSwitches(HttpClient& client, PreferenceStore& prefs, std::string url)
    : client_(client), prefs_(prefs), url_(std::move(url)) {
    // A stored value of the wrong form is ignored, which leaves the service signed out.
    const std::string stored = prefs_.getString(kIdKey);
    if (looksLikeId(stored)) id_ = stored;
}

RemoteSwitches::~RemoteSwitches() = default;

bool RemoteSwitches::signedIn() const {
    return !id_.empty();
}

void RemoteSwitches::signInAnonymously() {
    if (signedIn()) return;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Each word gives eight digits, lowest four bits first: 0x1234abcd adds "dcba4321".
        const uint32_t word = rd();
        for (int k = 0; k < 8; ++k)
            id += kHex[(word >> (k * 4)) & 0xf];
    }
    id_ = id;
    prefs_.setString(kIdKey, id_);
}

int RemoteSwitches::subscribe(FetchHandler handler) {
    const int token = nextToken_++;
    handlers_[token] = std::move(handler);
    return token;
}

void RemoteSwitches::unsubscribe(int token) {
    handlers_.erase(token);
}

void RemoteSwitches::fetch() {
    // A call made while a request is running is dropped, not queued.
    if (request_) return;
    std::vector<HttpHeader> headers;
    if (signedIn()) headers.push_back({kIdHeader, id_});
    HttpLimits limits;
    limits.maxBytes = kMaxBytes;
    request_ = client_.get(url_, limits, headers);
    // The callback holds only a weak pointer, so an answer that arrives after this object is gone
    // is noticed before `this` is touched.
    std::weak_ptr<int> alive = alive_;
    request_->whenDone([this, alive](AsyncOperation& op) {
        if (alive.expired()) return;
        received(static_cast<const HttpRequest&>(op));
    });
}

void RemoteSwitches::received(const HttpRequest& request) {
    // Cleared before the handlers run, so that one of them can start the next fetch.
    request_.reset();
    if (request.failed()) {
        Log::error("remote switches: ", request.url, ": ", request.error());
        return;
    }
    auto values = parse(request.body);
    if (!values) {
        Log::error("remote switches: ", request.url, ": the answer is not a JSON object");
        return;
    }
    // Replaced, not merged: a key missing from the new answer goes back to the caller's default.
    values_ = std::move(*values);
    Log::info("remote switches: ", values_.size(), " keys fetched");
    // A handler may unsubscribe itself.
    const auto handlers = handlers_;
    for (const auto& [token, handler] : handlers)
        handler(*this);
}

bool RemoteSwitches::getBool(const std::string& key, bool def) const {
    const auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

std::optional<std::map<std::string, bool>> RemoteSwitches::parse(std::string_view text) {
    if (text.size() > kMaxBytes) return std::nullopt;
    const auto doc = parseJson(text, "remote switches");
    if (!doc || !doc->is_object()) return std::nullopt;
    std::map<std::string, bool> out;
    for (const auto& [key, value] : doc->items())
        if (value.is_boolean()) out[key] = value.get<bool>();
    return out;
}

}  // namespace vantage
