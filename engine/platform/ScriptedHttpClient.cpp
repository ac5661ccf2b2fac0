/*
 * Plays back scripted HTTP answers without a network. get() settles the answer at once and queues
 * it; poll() counts the queue down and completes the requests that are due.
 */
#include "engine/platform/ScriptedHttpClient.h"

namespace vantage {

HttpRequestPtr ScriptedHttpClient::get(const std::string& url, const HttpLimits& limits,
                                       const std::vector<HttpHeader>& headers) {
    requested_.push_back(url);
    headers_.push_back(headers);
    HttpRequestPtr request = makeRequest(url);
    Answer answer;
    if (!validUrl(url)) {
        answer.error = "not an http or https address: " + url;
    } else if (auto it = answers_.find(url); it != answers_.end()) {
        // A copy, so scripting the address again does not change a request already queued.
        answer = it->second;
    } else {
        answer.status = 404;
        answer.error = "HTTP status 404";
    }
    pending_.push_back({request, std::move(answer), limits.maxBytes});
    return request;
}

void ScriptedHttpClient::poll() {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A delay of 1 or less completes on the next poll, 2 on the one after.
        if (--it->answer.delayPolls <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Due requests have already left pending_, so a completion callback can call get() without
    // upsetting this loop.
    for (auto& p : due) {
        std::string error = p.answer.error;
        // A scripted error wins over the size limit, and the limit over the status.
        if (error.empty() && p.answer.body.size() > p.maxBytes)
            error = "answer larger than " + std::to_string(p.maxBytes) + " bytes";
        if (error.empty() && p.answer.status >= 400)
            error = "HTTP status " + std::to_string(p.answer.status);
        p.request->status = p.answer.status;
        if (error.empty()) p.request->body = std::move(p.answer.body);
        p.request->complete(error);
    }
}

}  // namespace vantage
