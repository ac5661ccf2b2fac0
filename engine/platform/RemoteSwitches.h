#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"

namespace vantage {

class PreferenceStore;

// Remote on/off switches: a JSON object of boolean keys fetched over HTTP.
// The player is known only by an anonymous installation id, a random id made
// on first start and kept in the preference store; nothing else is sent.
class RemoteSwitches {
public:
    using FetchHandler = std::function<void(const RemoteSwitches&)>;

    // `client` and `prefs` must outlive this service.
    RemoteSwitches(HttpClient& client, PreferenceStore& prefs, std::string url);
    ~RemoteSwitches();

    void initialise() { initialised_ = true; }
    bool initialised() const { return initialised_; }
    bool signedIn() const;
    void signInAnonymously();
    const std::string& installationId() const { return id_; }

    int subscribe(FetchHandler handler);
    void unsubscribe(int token);

    // Asks for the document; subscribers hear of it once it has been read.
    // A failed request or an unreadable answer is logged and nobody is told.
    void fetch();
    bool fetching() const { return bool(request_); }

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    bool getBool(const std::string& key, bool def = false) const;

    // The switches of an answer: every top-level key with a boolean value
    // (other values are skipped); nullopt when it is not a JSON object.
    static std::optional<std::map<std::string, bool>> parse(std::string_view text);

    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr const char* kIdKey = "InstallationId";
    static constexpr const char* kIdHeader = "X-Installation-Id";

private:
    void received(const HttpRequest& request);

    HttpClient& client_;
    PreferenceStore& prefs_;
    std::string url_;
    std::string id_;
    bool initialised_ = false;
    std::map<std::string, bool> values_;
    std::map<int, FetchHandler> handlers_;
    int nextToken_ = 1;
    HttpRequestPtr request_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vantage
