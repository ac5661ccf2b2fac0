#pragma once
// A loopback web server that gives scripted answers per path and records
// every request it was asked, for tests that talk to a real server.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace vantage::test {

class ScriptServer : public HttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
    };

    ScriptServer() {
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            requested_.push_back(url(req.path));
            headers_.push_back(req.get_header_value(headerName_));
            const auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.contentType.c_str());
        });
        start();
    }

    void script(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::vector<std::string> requested() {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    // The value of one request header, per request.
    void recordHeader(const std::string& name) {
        std::lock_guard lock(mutex_);
        headerName_ = name;
    }
    std::vector<std::string> headers() {
        std::lock_guard lock(mutex_);
        return headers_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        answers_.clear();
        requested_.clear();
        headers_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;  // guarded by mutex_
    std::vector<std::string> requested_;     // guarded by mutex_
    std::vector<std::string> headers_;       // guarded by mutex_
    std::string headerName_ = "X-Installation-Id";
};

// An address on this machine where nobody listens: connecting fails at once.
inline std::string deadUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

}  // namespace vantage::test
