/*
 * Boots the game in this process against a loopback HTTP server and judges the outcome by what was
 * logged. Each boot gets its own options and data folder, runs frames until the configuration
 * reader and the switches are done, and hands back its captured log for the tests to search. The
 * server meanwhile notes the paths asked for and the installation header, which the last checks
 * read under its mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <set>

#include "app/Session.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "game/ads/Ad_Configs.h"
#include "game/config/RemoteConfigHandler.h"
#include "game/config/XMLReader.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

using namespace std::chrono_literals;

// The shipped sample documents, served as ./scripts/serve-remote.sh does.
struct SampleServer : test::HttpServer {
    std::mutex mutex;
    std::set<std::string> paths;  // guarded by mutex
    std::string installationId;   // guarded by mutex
    SampleServer() {
        server.set_mount_point("/", Assets::path("remote"));
        // The more-games sample names the script's port; here it is ours.
        server.Get(R"(/here/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::ifstream in(Assets::path("remote/more-games/" + std::string(req.matches[1])));
            std::string text((std::istreambuf_iterator<char>(in)), {});
            for (size_t at; (at = text.find("127.0.0.1:8765")) != std::string::npos;)
                text.replace(at, 14, url("").substr(7));
            res.set_content(text, "text/xml");
        });
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex);
            paths.insert(req.path);
            if (req.has_header("X-Installation-Id"))
                installationId = req.get_header_value("X-Installation-Id");
        });
        // Comes last, so that the mount, the handler and the logger are in place before requests
        // are served.
        start();
    }
};

// Boots the game in this process and runs frames in real time until the
// reader is done.
std::string boot(AppOptions options, const test::TempDir& dir) {
    // The cases share one process, so assets cached by an earlier boot are dropped before this one
    // starts.
    Assets::clearCache();
    options.headless = true;
    options.dataDir = dir.str();
    Log::setCapture(true);
    // Throws away lines left from before, so the returned log holds this boot alone.
    Log::takeCaptured();
    Session session(options);
    std::string error;
    EXPECT_TRUE(session.start(error)) << error;
    // Reaching the 30 s limit is no failure here: the loop just ends, and the callers then miss
    // the lines they look for.
    const auto guard = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < guard) {
        session.frame(1.0f / 60.0f);
        std::this_thread::sleep_for(5ms);
        auto* reader = game::XMLReader::Instance.get();
        auto* switches = game::RemoteConfigHandler::Instance.get();
        // With no handler or no address there is nothing to wait for; otherwise the handler must
        // have initialized.
        const bool switchesDone =
            !switches || options.switchesUrl.empty() || switches->isInitialized;
        // The reader may be finished while its chain still runs, so both are checked before
        // leaving.
        if (reader && reader->finished && !reader->chainRunning && switchesDone) break;
    }
    std::string log = Log::takeCaptured();
    Log::setCapture(false);
    Log::setEnabled(true);
    return log;
}

TEST(RemoteConfigRunTest, NothingConfiguredAsksNothing) {
    test::TempDir dir;
    const std::string log = boot({}, dir);
    EXPECT_NE(log.find("remote configuration: no address set"), std::string::npos) << log;
    EXPECT_NE(log.find("remote switches: no address set"), std::string::npos) << log;
}

TEST(RemoteConfigRunTest, SampleDocumentsApplyByTheirRules) {
    SampleServer samples;
    struct Case {
        const char* folder;
        std::vector<std::string> lines;  // each must be in the log
    };
    const Case cases[] = {
        {"full",
         {"Addelay applied", "Version applied", "PopUpLvls applied", "WatchToUnlockPop applied",
          "AdType applied", "AdIn applied", "Debug applied", "moregames applied",
          "document applied"}},
        {"ads-off", {"AdIn applied", "document applied"}},
        {"india-off", {"not used in this country"}},
        {"malformed", {"Addelay applied", "GameData/AdType: required element missing"}},
        {"here", {"moregames applied", "more games picture 3", "document applied"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        test::TempDir dir;
        AppOptions o;
        o.configUrl = samples.url(std::string("/") + c.folder + "/");
        o.locationUrl = o.configUrl;
        o.switchesUrl = samples.url("/switches.json");
        const std::string log = boot(o, dir);
        // Lines are matched as substrings and in no particular order.
        for (const auto& line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_NE(log.find("remote switches applied"), std::string::npos) << log;
    }
    // The server is still alive here, so its logger could yet write to these fields.
    std::lock_guard lock(samples.mutex);
    EXPECT_TRUE(samples.paths.count("/full/" + Application::packageId() + ".xml"));
    EXPECT_TRUE(samples.paths.count("/more-games/tile2.png"));
    EXPECT_EQ(samples.installationId.size(), 32u);
}

}  // namespace
}  // namespace vantage::app
