/*
 * Checks how the data folder is chosen and then created. A table drives the choice itself from a
 * requested path, an XDG value and a home folder, all passed in as arguments. The fixture tests go
 * through resolve(), which reads the real environment and touches the disk, so they work inside a
 * temporary folder and put XDG_DATA_HOME back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

namespace fs = std::filesystem;

TEST(DataDirTest, ChoiceFollowsRequestThenXdgThenHome) {
    struct Case {
        std::string requested;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/run1", "/x", "/h", "/tmp/run1"},
        {"", "/x/data", "/h", "/x/data/vantage"},
        {"", nullptr, "/h", "/h/.local/share/vantage"},
        {"", "", "/h", "/h/.local/share/vantage"},
        {"", "relative/dir", "/h", "/h/.local/share/vantage"},  // XDG wants absolute paths
        {"", nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataDir::choose(c.requested, c.xdg, c.home).string(), c.expected)
            << c.requested << "|" << (c.xdg ? c.xdg : "null") << "|" << (c.home ? c.home : "null");
}

class DataDirEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because getenv's pointer can go stale once setenv runs. An empty
        // optional means the variable was unset, which TearDown keeps apart from set but empty.
        if (const char* x = std::getenv("XDG_DATA_HOME")) savedXdg = x;
        Log::setCapture(true);
    }
    void TearDown() override {
        if (savedXdg)
            setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Log::setCapture(false);
    }
    std::optional<std::string> savedXdg;
    TempDir tmp;
};

TEST_F(DataDirEnvTest, CreatesTheFolderAndNamesItsFiles) {
    setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
    const DataDir dir = DataDir::resolve("");
    ASSERT_TRUE(dir.usable());
    EXPECT_TRUE(fs::is_directory(tmp.path() / "xdg" / "vantage"));
    EXPECT_EQ(dir.prefsFile(), tmp.path() / "xdg" / "vantage" / "prefs.sqlite3");
    EXPECT_EQ(dir.logFile(), tmp.path() / "xdg" / "vantage" / "vantage.log");
}

TEST_F(DataDirEnvTest, AFolderThatCannotBeMadeIsReported) {
    // A regular file stands where the parent folder would have to be, so creating file/sub fails
    // whatever rights the test runs with.
    tmp.write("file", "x");
    const DataDir dir = DataDir::resolve(tmp.file("file/sub"));
    EXPECT_FALSE(dir.usable());
    EXPECT_NE(Log::takeCaptured().find("[error] data folder"), std::string::npos);
}

}  // namespace
}  // namespace vantage::test
