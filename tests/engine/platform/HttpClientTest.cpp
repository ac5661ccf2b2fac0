/*
 * Runs the curl-based HTTP client against loopback servers that answer well, badly, slowly or not
 * at all, and checks that requests end within their limits with the right body or error. A test
 * starts a request with get() and then calls poll() until it is done, since completion is
 * delivered on the polling thread. One test starts this same program again as a child process to
 * see when libcurl gets loaded. The address rules are checked without any connection.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace vantage {
namespace {

using namespace std::chrono_literals;

// Short limits keep the hostile cases cheap; the game's own are longer.
HttpLimits testLimits() {
    HttpLimits l;
    l.connectTimeoutMs = 1000;
    // Larger than the connect limit, so a server that accepts the connection and then stays silent
    // runs into this one.
    l.totalTimeoutMs = 1500;
    return l;
}

// Polls like the frame loop does until the request completes; the guard only
// stops a hung client from hanging the suite.
HttpRequestPtr fetch(HttpClient& client, const std::string& url, HttpLimits limits = testLimits(),
                     std::vector<HttpHeader> headers = {}) {
    HttpRequestPtr r = client.get(url, limits, headers);
    const auto guard = std::chrono::steady_clock::now() + 30s;
    while (!r->isDone() && std::chrono::steady_clock::now() < guard) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    // The request may still be unfinished if the guard ran out, so a caller that depends on the
    // outcome should check isDone() first.
    return r;
}

// Adds the routes, and is called before the server starts. The long-running handlers keep a
// reference to s.stopping so that they can end early at shutdown, which means s must outlive them.
void serveHostile(test::HttpServer& s) {
    auto& stopping = s.stopping;
    s.server.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
        // Echoes the header so a test can see what arrived. httplib gives an empty string for a
        // missing header, and the body is then "hello " with its trailing space.
        res.set_content("hello " + req.get_header_value("X-Installation-Id"), "text/plain");
    });
    s.server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The number is the count of redirects still to come: /hop/3 goes through 2 and 1 to 0,
        // which answers. The route's pattern lets only digits reach stoi.
        const int n = std::stoi(req.matches[1]);
        if (n == 0)
            res.set_content("arrived", "text/plain");
        else
            res.set_redirect("/hop/" + std::to_string(n - 1));
    });
    s.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/loop");
    });
    s.server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    s.server.Get("/huge", [&stopping](const httplib::Request&, httplib::Response& res) {
        // A chunked answer carries no Content-Length, so the client cannot refuse it by its header
        // and has to count the bytes as they come in.
        res.set_chunked_content_provider(
            "application/octet-stream",
            [&stopping, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                static const std::string block(64 * 1024, 'x');
                // The limit is 52,428,800 bytes, or 800 blocks of 64 KiB. After that the answer
                // ends normally, so a client without a size limit of its own would report success.
                if (stopping || sent >= (size_t(50) << 20)) {
                    sink.done();
                    return true;
                }
                sent += block.size();
                return sink.write(block.data(), block.size());
            });
    });
    s.server.Get("/drip", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain",
                                         [&stopping](size_t, httplib::DataSink& sink) {
                                             // Ten naps of 100 ms precede each byte. Data keeps
                                             // trickling in, so the limit on the whole transfer
                                             // has to end the request. Short naps also let a
                                             // shutdown be noticed within about 100 ms, and
                                             // returning false then aborts the answer.
                                             for (int i = 0; i < 10 && !stopping; ++i)
                                                 std::this_thread::sleep_for(100ms);
                                             return !stopping && sink.write("x", 1);
                                         });
    });
}

TEST(HttpClientTest, HostileAnswersFailWithinTheLimits) {
    test::HttpServer http;
    serveHostile(http);
    http.start();
    test::RawServer silent(test::RawServer::Mode::Silent);
    test::RawServer reset(test::RawServer::Mode::Reset);
    CurlHttpClient client;
    struct Case {
        const char* name;
        std::string url;
        bool ok;
        std::string body;   // expected when ok
        std::string error;  // part of the error otherwise
    };
    // Three redirects are followed and a fourth is refused. "imeout" matches both "Timeout" and
    // "timeout". The ftp and file addresses must be refused for their scheme, as the expected
    // message shows.
    const Case cases[] = {
        {"plain answer", http.url("/ok"), true, "hello ", ""},
        {"three redirects", http.url("/hop/3"), true, "arrived", ""},
        {"four redirects", http.url("/hop/4"), false, "", "redirect"},
        {"redirects forever", http.url("/loop"), false, "", "redirect"},
        {"server error", http.url("/error"), false, "", "HTTP status 500"},
        {"50 MB", http.url("/huge"), false, "", "larger than"},
        {"a byte a second", http.url("/drip"), false, "", "imeout"},
        {"never answers", silent.url("/"), false, "", "imeout"},
        {"resets the connection", reset.url("/"), false, "", ""},
        {"not the web", "ftp://127.0.0.1/x", false, "", "not an http or https address"},
        {"a local file", "file:///etc/passwd", false, "", "not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One client serves all the cases in turn, so a failed request must not spoil the ones
        // after it.
        const HttpRequestPtr r = fetch(client, c.url);
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(!r->failed(), c.ok) << r->error();
        if (c.ok) {
            EXPECT_EQ(r->body, c.body);
        } else {
            // A failed request must not hand out part of a body, even when bytes had already
            // arrived, as with /huge and /drip.
            EXPECT_TRUE(r->body.empty());
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        }
    }
}

TEST(HttpClientTest, RequestsRunTogetherAndHeadersArrive) {
    test::HttpServer http;
    serveHostile(http);
    http.start();
    test::RawServer silent(test::RawServer::Mode::Silent);
    CurlHttpClient client;
    // A stalled request does not hold back the next one.
    HttpRequestPtr stalled = client.get(silent.url("/"), testLimits());
    const HttpRequestPtr ok =
        fetch(client, http.url("/ok"), testLimits(), {{"X-Installation-Id", "abc"}});
    EXPECT_EQ(ok->body, "hello abc");
    // fetch() polled the same client, so both requests were being driven. The stalled one is still
    // open because the other answered well inside the 1.5 s limit.
    EXPECT_FALSE(stalled->isDone());
    // Headers that would split the request are dropped.
    const HttpRequestPtr split =
        fetch(client, http.url("/ok"), testLimits(), {{"X-Installation-Id", "a\r\nX-Evil: 1"}});
    // The header is dropped as a whole, not cut at the line break: not even the leading "a"
    // arrives.
    EXPECT_EQ(split->body, "hello ");
}

TEST(HttpClientTest, ClosingWithRequestsInFlightDoesNotWait) {
    test::RawServer silent(test::RawServer::Mode::Silent);
    HttpLimits slow;
    // With a limit of 60 s, a destructor that waited for the request would hold the test up
    // noticeably.
    slow.totalTimeoutMs = 60000;
    // Declared outside the block so that the request outlives its client and can still be
    // examined.
    HttpRequestPtr r;
    {
        CurlHttpClient client;
        r = client.get(silent.url("/"), slow);
        client.poll();
    }
    EXPECT_FALSE(r->isDone());  // never completed off the main thread
}

// Linux lists the path of each mapped file in /proc/self/maps. The slash in the search text ties
// the match to the start of a file or folder name.
bool libcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

// libcurl and what it brings (some 5 MB) are loaded with the first request, so
// a run that asks for nothing never maps them. Checked in a fresh process of
// this test alone, as another test here may have loaded the library already.
TEST(HttpClientTest, TheLibraryIsLoadedWithTheFirstRequestOnly) {
    // This branch runs in the child. Its exit code is the result the parent reads: 2 if the
    // library was mapped before any request, 3 if it was still missing after one, 0 otherwise.
    // _Exit leaves at once, without returning to the test runner.
    if (std::getenv("VANTAGE_LIBCURL_CHILD")) {
        CurlHttpClient client;
        client.poll();
        if (libcurlMapped()) std::_Exit(2);
        fetch(client, "http://127.0.0.1:1/");  // nothing listens there
        std::_Exit(libcurlMapped() ? 0 : 3);
    }
    std::string filter = "--gtest_filter=HttpClientTest.TheLibraryIsLoadedWithTheFirstRequestOnly";
    // Names the running test program wherever it is installed. The arguments are kept in strings
    // because argv needs writable char pointers.
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), nullptr};
    // The child gets the marker plus a copy of the current environment, so settings such as
    // library paths still apply to it.
    std::vector<std::string> env = {"VANTAGE_LIBCURL_CHILD=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // Pointers are taken only once env is complete, because a growing vector may move its strings.
    // posix_spawn finds the end of the list by the closing null.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status means something only if the child exited by itself and was not ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "libcurl was loaded before any request";
    EXPECT_NE(WEXITSTATUS(status), 3) << "libcurl was not loaded for a request";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(HttpClientTest, AddressRules) {
    struct Case {
        const char* url;
        bool valid, trusted;
    };
    // A valid address needs http or https and a host, and may hold neither a login nor a space.
    // trustedUrl() further asks for https or a loopback host. The host is compared as a whole, so
    // 127.evil.example does not pass for 127.0.0.1.
    const Case cases[] = {
        {"https://cdn.example/", true, true},
        {"http://127.0.0.1:8000/", true, true},
        {"http://localhost/x", true, true},
        {"http://[::1]:80/", true, true},
        {"http://cdn.example/", true, false},
        {"http://127.evil.example/", true, false},
        {"http://user:pw@cdn.example/", false, false},
        {"https://cdn.example/a b", false, false},
        {"ftp://cdn.example/", false, false},
        {"cdn.example/x.xml", false, false},
        {"https:///nohost", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpClient::validUrl(c.url), c.valid);
        EXPECT_EQ(HttpClient::trustedUrl(c.url), c.trusted);
    }
}

}  // namespace
}  // namespace vantage
