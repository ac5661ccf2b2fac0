#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace vantage {

class Engine;

// What one GET may cost. A request past any limit fails; its body is dropped.
struct HttpLimits {
    size_t maxBytes = size_t(1) << 20;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 6000;
    int maxRedirects = 3;
};

struct HttpHeader {
    std::string name, value;
};

// One GET. Finishes on the main thread; `failed()` covers transport errors,
// limits and HTTP statuses of 400 and above, and then `body` is empty.
class HttpRequest : public AsyncOperation {
public:
    std::string url;
    int status = 0;
    std::string body;
    std::string contentType;
};
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// Web requests: GET over http and https only. Requests run off the main thread;
// `poll` (once per frame, see `installHttpClient`) completes the finished ones.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpRequestPtr get(const std::string& url, const HttpLimits& limits = {},
                               const std::vector<HttpHeader>& headers = {}) = 0;
    virtual void poll() = 0;

    // An absolute http or https address with a host.
    static bool validUrl(std::string_view url);
    // https anywhere, plain http only to this machine: everything a remote
    // address brings in then either comes over TLS or never leaves the machine.
    static bool trustedUrl(std::string_view url);

protected:
    // A request refused before it started still completes on a later poll.
    static HttpRequestPtr makeRequest(const std::string& url);
};

// Puts `client` into the engine's services and polls it at the start of every frame.
void installHttpClient(Engine& engine, std::shared_ptr<HttpClient> client);

}  // namespace vantage
