/*
 * Puts the configuration reader in front of servers that stall, flood, redirect, fail or drop the
 * connection, and checks that it still finishes in bounded time while frames go on. Each case
 * points both the location look-up and the document at one base address, and run() then boots the
 * reader and steps the engine by the wall-clock time that really passed. The Outcome it returns is
 * held against limits derived from the request time-out, and the applied settings are checked
 * afterwards.
 */
#include <chrono>

#include "RemoteConfigFixture.h"
#include "engine/core/Time.h"
#include "support/LoopbackServer.h"

namespace vantage::game {
namespace {

using namespace std::chrono_literals;

constexpr long kTotalTimeoutMs = 1500;

// The reader against real servers on this machine, with the frame loop
// running in real time as the game's does.
class HostileServer : public RemoteConfigFixture {
protected:
    struct Outcome {
        // Stays at -1 when the guard runs out before the reader is done, which the test reports as
        // never finished.
        double finishedAt = -1;  // game seconds
        int frames = 0;
    };
    // Boots the reader and runs frames until it and its picture chain are done.
    Outcome run() {
        boot();
        // The limits belong to the reader, so they can only be set once boot() has created it, and
        // they are set before the first frame runs.
        reader->requestLimits.connectTimeoutMs = 1000;
        reader->requestLimits.totalTimeoutMs = kTotalTimeoutMs;
        Outcome o;
        const double started = Time::time();
        auto last = std::chrono::steady_clock::now();
        const auto guard = last + 60s;
        while (std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(10ms);
            const auto now = std::chrono::steady_clock::now();
            engine.frame(std::chrono::duration<float>(now - last).count());
            last = now;
            ++o.frames;
            // The picture chain can still be running after the reader has finished, so both are
            // awaited.
            if (reader->finished && !reader->chainRunning) {
                o.finishedAt = Time::time() - started;
                break;
            }
        }
        return o;
    }
};

TEST_F(HostileServer, NothingAServerSendsHoldsUpTheGame) {
    test::HttpServer http;
    auto& stopping = http.stopping;
    http.server.Get(R"(/drip/.*)", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/xml", [&stopping](size_t, httplib::DataSink& sink) {
            // The one-second pause is cut into slices of 100 ms so that the handler notices a
            // stopping server quickly. At one byte a second, a 1.5 second time-out strikes long
            // before a document could be complete.
            for (int i = 0; i < 10 && !stopping; ++i)
                std::this_thread::sleep_for(100ms);
            return !stopping && sink.write("<", 1);
        });
    });
    http.server.Get(R"(/huge/.*)", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "text/xml", [&stopping, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                static const std::string block(64 * 1024, ' ');
                // The count is kept per response and ends the body after 50 * 1024 * 1024 bytes,
                // which is 800 blocks of 64 KiB.
                if (stopping || sent >= (size_t(50) << 20)) return false;
                sent += block.size();
                return sink.write(block.data(), block.size());
            });
    });
    http.server.Get(R"(/loop/.*)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.path);
    });
    http.server.Get(R"(/error/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        // The body would apply if it were read, so only the status can make the reader turn it
        // down.
        res.set_content(kMinimalDoc, "text/xml");
    });
    // A good document whose one picture claims 20,000 x 20,000 pixels.
    http.server.Get(
        R"(/picture/.*\.xml)", [&http](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                std::string(R"(<GameData><AdType RotationType="3" RotationRewardType="3"/>)") +
                    R"(<moregames IsMgOn="1" mgImgLink1=")" + http.url("/big.png") +
                    R"(" mgLinkto1="x"/></GameData>)",
                "text/xml");
        });
    http.server.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
        // The length is passed explicitly because the bytes contain zeros, at which a plain C
        // string would end. Width and height are both 0x4e20, which is 20,000.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
        b += std::string(8, '\0');
        res.set_content(b, "image/png");
    });
    http.start();
    test::RawServer silent(test::RawServer::Mode::Silent);
    test::RawServer reset(test::RawServer::Mode::Reset);

    struct Case {
        const char* name;
        std::string base;
        bool applied;
    };
    const Case cases[] = {
        {"never answers", silent.url("/"), false},
        {"a byte a second", http.url("/drip/"), false},
        {"50 MB", http.url("/huge/"), false},
        {"redirects forever", http.url("/loop/"), false},
        {"answers 500", http.url("/error/"), false},
        {"picture of 20,000 x 20,000", http.url("/picture/"), true},
        {"resets the connection", reset.url("/"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        settings->configUrl = c.base;
        settings->locationUrl = c.base;  // the look-up meets the same server first
        const Outcome o = run();
        ASSERT_GE(o.finishedAt, 0) << "the reader never finished";
        // Two requests, each cut off by its time-out; the menu's own
        // three-second fallback runs meanwhile, as frames never stop.
        EXPECT_LE(o.finishedAt, 3 * kTotalTimeoutMs / 1000.0 + 1.0);
        // Asks for at least one frame per 0.34 seconds on average: a run of 3 seconds must have
        // had 8 frames or more.
        EXPECT_GE(o.frames, int(o.finishedAt / 0.34));
        EXPECT_EQ(reader->IsXmlDataLoaded, c.applied);
        EXPECT_EQ(loadFirstScene, c.applied ? 1 : 0);
        if (c.applied) {
            // The refused picture leaves its slot in place but empty, and the document around it
            // stays applied.
            ASSERT_EQ(reader->slots().size(), 1u);
            EXPECT_FALSE(reader->slots()[0]);
        } else {
            // A rotation list of just 3 is what the error answer's body would have set.
            EXPECT_NE(Ad_Configs::shipped()->RotationAdsList, std::vector<int>{3});
        }
    }
}

}  // namespace
}  // namespace vantage::game
