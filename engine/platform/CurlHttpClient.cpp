#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <string>

#include "engine/core/Log.h"

namespace vantage {

struct CurlHttpClient::Job {
    uint64_t id = 0;
    std::string url;
    HttpLimits limits;
    std::vector<std::string> headerLines;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string body;
    bool tooLarge = false;
    // Results, written by the worker before the job is handed back.
    long status = 0;
    std::string contentType;
    std::string error;

    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlHttpClient::Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->limits.maxBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer
    }
    job->body.append(data, n);
    return n;
}

bool setUp(CurlHttpClient::Job& job) {
    job.easy = curl_easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    const bool https = job.url.rfind("https:", 0) == 0 || job.url.rfind("HTTPS:", 0) == 0;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never continues in the clear.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(job.limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Vantage");
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    for (const auto& line : job.headerLines)
        job.headers = curl_slist_append(job.headers, line.c_str());
    if (job.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
}

void finish(CurlHttpClient::Job& job, CURLcode code) {
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
    char* type = nullptr;
    if (curl_easy_getinfo(job.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        job.contentType = type;
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        job.error = "answer larger than " + std::to_string(job.limits.maxBytes) + " bytes";
    else if (code != CURLE_OK)
        job.error = std::string(curl_easy_strerror(code)) +
                    (job.errorText[0] ? std::string(": ") + job.errorText : std::string());
    else if (job.status >= 400)
        job.error = "HTTP status " + std::to_string(job.status);
    else if (job.status < 200 || job.status >= 300)
        job.error = "unexpected HTTP status " + std::to_string(job.status);
    if (!job.error.empty()) job.body.clear();
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        Log::error("web requests: libcurl did not start");
        return;
    }
    multi_ = curl_multi_init();
    if (!multi_) {
        Log::error("web requests: libcurl did not start");
        return;
    }
    worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestPtr CurlHttpClient::get(const std::string& url, const HttpLimits& limits,
                                   const std::vector<HttpHeader>& headers) {
    HttpRequestPtr request = makeRequest(url);
    if (!validUrl(url) || !multi_) {
        request->setProgress(0);
        refused_.push_back(request);
        return request;
    }
    auto job = std::make_unique<Job>();
    job->id = nextId_++;
    job->url = url;
    job->limits = limits;
    for (const auto& h : headers) {
        // A header value never spans lines.
        if (h.name.find_first_of(":\r\n") != std::string::npos ||
            h.value.find_first_of("\r\n") != std::string::npos)
            continue;
        job->headerLines.push_back(h.name + ": " + h.value);
    }
    waiting_[job->id] = request;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return request;
}

void CurlHttpClient::poll() {
    for (auto& request : std::exchange(refused_, {}))
        request->complete("not an http or https address: " + request->url);
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    for (auto& job : done) {
        auto it = waiting_.find(job->id);
        if (it == waiting_.end()) continue;
        HttpRequestPtr request = it->second;
        waiting_.erase(it);
        request->status = int(job->status);
        request->contentType = std::move(job->contentType);
        request->body = std::move(job->body);
        request->complete(job->error);
    }
}

void CurlHttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Job>> active;
    while (!stopping_) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(incoming_);
        }
        for (auto& job : fresh) {
            if (!setUp(*job)) {
                job->error = "cannot start the request";
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(job));
                continue;
            }
            curl_multi_add_handle(multi, job->easy);
            active.push_back(std::move(job));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            for (auto it = active.begin(); it != active.end(); ++it) {
                if ((*it)->easy != easy) continue;
                finish(**it, code);
                curl_multi_remove_handle(multi, easy);
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(*it));
                active.erase(it);
                break;
            }
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& job : active)
        curl_multi_remove_handle(multi, job->easy);
}

}  // namespace vantage
