#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace vantage {

// libcurl behind one worker thread that drives every transfer at once. The
// worker touches only its own job records; requests are completed in `poll`
// on the main thread. The library is loaded and the worker started with the
// first request, so a run that makes none never maps them.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestPtr get(const std::string& url, const HttpLimits& limits = {},
                       const std::vector<HttpHeader>& headers = {}) override;
    void poll() override;

    struct Job;

private:
    // Loads the library and starts the worker once; false when they cannot be had.
    bool start();
    void run();

    void* multi_ = nullptr;  // CURLM
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;  // guarded by mutex_
    std::vector<std::unique_ptr<Job>> finished_;  // guarded by mutex_
    // Main thread only.
    std::map<uint64_t, HttpRequestPtr> waiting_;
    std::vector<HttpRequestPtr> refused_;
    uint64_t nextId_ = 1;
    bool startFailed_ = false;
};

}  // namespace vantage
