/*
 * Runs HTTP GET requests on one worker thread through libcurl's multi interface, with libcurl
 * itself opened at run time. get records the request under an id and queues a job; the worker in
 * run starts the job, drives it and puts it on the finished list; poll matches the id back to the
 * request and completes it on the caller's thread. The two queues are shared and are swapped or
 * filled under the mutex. A job belongs to one thread at a time, so its fields need no lock.
 */
#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace vantage {

// Everything one transfer needs. libcurl keeps raw pointers to the job, its error buffer and its
// header list, so a job stays at one address behind a unique_ptr and outlives its easy handle.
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

    ~Job();
};

namespace {

// libcurl is opened when the first request is made: most runs make none, and
// the library with the TLS, Kerberos and directory code it brings holds some
// 5 MB once loaded.
struct Curl {
    CURLcode (*globalInit)(long);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM*);
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
    CURLMcode (*multiWakeup)(CURLM*);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

// Null when the library or one of its functions cannot be had (logged once).
const Curl* curl() {
    // Runs once per process, and a failure is remembered as null rather than tried again. The
    // library is not closed, so the function pointers stay valid to the end.
    static const Curl* loaded = []() -> const Curl* {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log::error("web requests: libcurl cannot be loaded (", dlerror(), ")");
            return nullptr;
        }
        static Curl c;
        bool complete = true;
        // Casts each symbol to the type of the field it fills. One missing symbol leaves complete
        // false whatever is bound after it.
        const auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            complete = complete && fn;
        };
        bind(c.globalInit, "curl_global_init");
        bind(c.multiInit, "curl_multi_init");
        bind(c.multiCleanup, "curl_multi_cleanup");
        bind(c.multiAddHandle, "curl_multi_add_handle");
        bind(c.multiRemoveHandle, "curl_multi_remove_handle");
        bind(c.multiPerform, "curl_multi_perform");
        bind(c.multiInfoRead, "curl_multi_info_read");
        bind(c.multiPoll, "curl_multi_poll");
        bind(c.multiWakeup, "curl_multi_wakeup");
        bind(c.easyInit, "curl_easy_init");
        bind(c.easyCleanup, "curl_easy_cleanup");
        bind(c.easySetopt, "curl_easy_setopt");
        bind(c.easyGetinfo, "curl_easy_getinfo");
        bind(c.easyStrerror, "curl_easy_strerror");
        bind(c.slistAppend, "curl_slist_append");
        bind(c.slistFreeAll, "curl_slist_free_all");
        if (!complete) {
            Log::error("web requests: this libcurl lacks functions the game uses");
            return nullptr;
        }
        if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::error("web requests: libcurl did not start");
            return nullptr;
        }
        return &c;
    }();
    return loaded;
}

// Called by libcurl on the worker for each piece of the body. With a limit of 100 bytes and 90
// held, 10 more are taken, while 11 set tooLarge and end the transfer.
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
    const Curl& c = *curl();
    job.easy = c.easyInit();
    if (!job.easy) return false;
    CURL* e = job.easy;
    const bool https = job.url.rfind("https:", 0) == 0 || job.url.rfind("HTTPS:", 0) == 0;
    c.easySetopt(e, CURLOPT_URL, job.url.c_str());
    c.easySetopt(e, CURLOPT_HTTPGET, 1L);
    c.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never continues in the clear.
    c.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    c.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easySetopt(e, CURLOPT_MAXREDIRS, long(job.limits.maxRedirects));
    c.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    c.easySetopt(e, CURLOPT_TIMEOUT_MS, job.limits.totalTimeoutMs);
    // Lets libcurl refuse an answer whose announced length is too large; onBody counts the bytes
    // that really arrive, for answers that announce none.
    c.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maxBytes));
    // libcurl must not use signals for its timeouts in a program with several threads.
    c.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easySetopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    c.easySetopt(e, CURLOPT_WRITEDATA, &job);
    c.easySetopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    c.easySetopt(e, CURLOPT_USERAGENT, "Vantage");
    c.easySetopt(e, CURLOPT_PRIVATE, &job);
    for (const auto& line : job.headerLines)
        job.headers = c.slistAppend(job.headers, line.c_str());
    if (job.headers) c.easySetopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
}

// Fills in the job's results while the easy handle can still be asked. The size limit is tested
// first because onBody's abort would otherwise show up as a plain write error. Status 200 or 204
// succeeds, 404 is reported as an HTTP error and 304 as unexpected.
void finish(CurlHttpClient::Job& job, CURLcode code) {
    const Curl& c = *curl();
    c.easyGetinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
    char* type = nullptr;
    if (c.easyGetinfo(job.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        job.contentType = type;
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        job.error = "answer larger than " + std::to_string(job.limits.maxBytes) + " bytes";
    else if (code != CURLE_OK)
        job.error = std::string(c.easyStrerror(code)) +
                    (job.errorText[0] ? std::string(": ") + job.errorText : std::string());
    else if (job.status >= 400)
        job.error = "HTTP status " + std::to_string(job.status);
    else if (job.status < 200 || job.status >= 300)
        job.error = "unexpected HTTP status " + std::to_string(job.status);
    // A failed request carries no body, not even the server's error page; its status and content
    // type are kept.
    if (!job.error.empty()) job.body.clear();
}

}  // namespace

// Jobs are made only once the library is loaded.
CurlHttpClient::Job::~Job() {
    if (easy) curl()->easyCleanup(easy);
    if (headers) curl()->slistFreeAll(headers);
}

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    // The order matters: the flag is set before the wake-up so the worker sees it, and the worker
    // is joined before the multi handle it uses is freed. If no worker was started, the later
    // steps do nothing.
    stopping_ = true;
    if (multi_) curl()->multiWakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl()->multiCleanup(static_cast<CURLM*>(multi_));
}

bool CurlHttpClient::start() {
    if (multi_) return true;
    if (startFailed_) return false;
    const Curl* c = curl();
    multi_ = c ? c->multiInit() : nullptr;
    if (!multi_) {
        if (c) Log::error("web requests: libcurl did not start");
        startFailed_ = true;
        return false;
    }
    // Started last, so the worker finds multi_ already set and can read it without a lock.
    worker_ = std::thread([this] { run(); });
    return true;
}

HttpRequestPtr CurlHttpClient::get(const std::string& url, const HttpLimits& limits,
                                   const std::vector<HttpHeader>& headers) {
    HttpRequestPtr request = makeRequest(url);
    if (!validUrl(url) || !start()) {
        request->setProgress(0);
        // Not completed here but in the next poll, so the caller gets the request back before its
        // outcome.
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
    // Ends the worker's wait at once. A wake-up sent while it is not waiting makes its next wait
    // return immediately, so the job does not sit until the timeout.
    curl()->multiWakeup(static_cast<CURLM*>(multi_));
    return request;
}

void CurlHttpClient::poll() {
    // The list is emptied first, so a completion that calls get again may add to refused_ without
    // disturbing this loop.
    for (auto& request : std::exchange(refused_, {}))
        request->complete("not an http or https address: " + request->url);
    std::vector<std::unique_ptr<Job>> done;
    {
        // Swapped out so that completions run without the lock and do not hold up the worker.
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
    const Curl& c = *curl();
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
            c.multiAddHandle(multi, job->easy);
            active.push_back(std::move(job));
        }
        int running = 0;
        c.multiPerform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = c.multiInfoRead(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out first, because the message does not survive
            // multiRemoveHandle.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            for (auto it = active.begin(); it != active.end(); ++it) {
                if ((*it)->easy != easy) continue;
                finish(**it, code);
                // Detached before the hand-over, since poll may destroy the job and its handle on
                // the other thread as soon as the lock is released.
                c.multiRemoveHandle(multi, easy);
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(*it));
                active.erase(it);
                break;
            }
        }
        // Returns on socket activity, a wake-up or a due libcurl timeout, and after one second at
        // the latest.
        c.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before active is destroyed and cleans them up.
    for (auto& job : active)
        c.multiRemoveHandle(multi, job->easy);
}

}  // namespace vantage
