#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace vantage {

// The test double of the web client: answers are scripted per address and
// delivered on a later poll, like real ones. Every request is recorded.
class ScriptedHttpClient : public HttpClient {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string error;   // non-empty: the request fails with this text
        int delayPolls = 1;  // polls before it completes
    };

    void script(const std::string& url, Answer answer) { answers_[url] = std::move(answer); }
    const std::vector<std::string>& requested() const { return requested_; }
    const std::vector<std::vector<HttpHeader>>& requestHeaders() const { return headers_; }

    HttpRequestPtr get(const std::string& url, const HttpLimits& limits = {},
                       const std::vector<HttpHeader>& headers = {}) override;
    void poll() override;

private:
    struct Pending {
        HttpRequestPtr request;
        Answer answer;
        size_t maxBytes;
    };
    std::map<std::string, Answer> answers_;
    std::vector<Pending> pending_;
    std::vector<std::string> requested_;
    std::vector<std::vector<HttpHeader>> headers_;
};

}  // namespace vantage
