#pragma once
// Loopback servers for the web client's tests: a cpp-httplib server for
// answers that speak HTTP, and a raw socket for peers that do not.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vantage::test {

class HttpServer {
public:
    httplib::Server server;

    // Call after adding the handlers.
    void start() {
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpServer() {
        stopping = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Handlers that stall watch this to let the server stop.
    std::atomic<bool> stopping{false};

private:
    int port_ = 0;
    std::thread thread_;
};

// Accepts connections and then either never answers or resets them.
class RawServer {
public:
    enum class Mode { Silent, Reset };
    explicit RawServer(Mode mode) : mode_(mode) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~RawServer() {
        stopping_ = true;
        thread_.join();
        for (int fd : open_)
            ::close(fd);
        ::close(listen_);
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void run() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            if (mode_ == Mode::Reset) {
                char buf[1024];
                pollfd r{fd, POLLIN, 0};
                if (::poll(&r, 1, 1000) > 0) (void)::read(fd, buf, sizeof buf);
                linger l{1, 0};  // closing now sends a reset
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(fd);
            } else {
                open_.push_back(fd);
            }
        }
    }
    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> open_;  // worker thread only, then the destructor after join
    std::thread thread_;
};

}  // namespace vantage::test
