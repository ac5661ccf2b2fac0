/*
 * Resolves the remote addresses from three sources (values handed in, environment variables, a
 * remote.json in a folder) and checks which one wins for each address. Rejected input has to leave
 * the address empty and put a line in the log. The environment and the log capture belong to the
 * whole process, so the tests restore them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"
#include "support/TempDir.h"

namespace vantage {
namespace {

// Clears the variables when the test ends, also when an ASSERT returns early, so the next test
// does not inherit them.
struct EnvGuard {
    ~EnvGuard() {
        for (const char* n : {"VANTAGE_CONFIG_URL", "VANTAGE_LOCATION_URL", "VANTAGE_SWITCHES_URL"})
            unsetenv(n);
    }
};

TEST(RemoteSettingsTest, CommandLineThenEnvironmentThenFile) {
    EnvGuard env;
    test::TempDir dir;
    dir.write("remote.json", R"({"configUrl": "https://file.example/c",
                                 "locationUrl": "https://file.example/l",
                                 "switchesUrl": "https://file.example/s"})");
    // The overlap grows by one source per address: configUrl is in the file alone, locationUrl
    // also in the environment, switchesUrl in all three. Each expected host name therefore tells
    // which source won.
    setenv("VANTAGE_LOCATION_URL", "https://env.example/l", 1);
    setenv("VANTAGE_SWITCHES_URL", "https://env.example/s", 1);
    RemoteSettings given;
    given.switchesUrl = "https://cli.example/s";
    const RemoteSettings s = RemoteSettings::resolve(given, dir.str());
    EXPECT_EQ(s.configUrl, "https://file.example/c/");  // a base always ends in "/"
    EXPECT_EQ(s.locationUrl, "https://env.example/l");
    EXPECT_EQ(s.switchesUrl, "https://cli.example/s");
}

TEST(RemoteSettingsTest, NothingSetMeansNoAddress) {
    EnvGuard env;
    test::TempDir dir;
    const RemoteSettings s = RemoteSettings::resolve({}, dir.str());
    EXPECT_FALSE(s.any());
}

TEST(RemoteSettingsTest, UnsafeAddressesAndBadFilesAreDropped) {
    EnvGuard env;
    Log::setCapture(true);
    Log::takeCaptured();
    struct Case {
        const char* name;
        std::string file;  // remote.json; empty writes none
        RemoteSettings given;
        std::string config;
    };
    // An unknown key costs the whole file: the valid configUrl next to "proxy" is dropped as well.
    // Plain http is refused for cdn.example but kept for 127.0.0.1.
    const Case cases[] = {
        {"plain http elsewhere", "", {"http://cdn.example/", "", ""}, ""},
        {"plain http here", "", {"http://127.0.0.1:8765/", "", ""}, "http://127.0.0.1:8765/"},
        {"unknown key", R"({"configUrl": "https://a.example/", "proxy": "x"})", {}, ""},
        {"not text", R"({"configUrl": 5})", {}, ""},
        {"not JSON", "configUrl=https://a.example/", {}, ""},
        {"nested", R"({"configUrl": {"a": {"b": 1}}})", {}, ""},
        {"too large", R"({"configUrl": ")" + std::string(20000, 'a') + R"("})", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (!c.file.empty()) dir.write("remote.json", c.file);
        EXPECT_EQ(RemoteSettings::resolve(c.given, dir.str()).configUrl, c.config);
        if (c.config.empty()) {
            EXPECT_FALSE(Log::takeCaptured().empty());
        }
    }
    test::TempDir folder;
    // A folder under the file's name must give no address and its own message.
    std::filesystem::create_directories(folder.path() / "remote.json");
    EXPECT_FALSE(RemoteSettings::resolve({}, folder.str()).any());
    EXPECT_NE(Log::takeCaptured().find("is a folder"), std::string::npos);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage
