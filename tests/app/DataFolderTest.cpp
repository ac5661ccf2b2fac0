/*
 * Runs the real game against data folders in various states and checks its exit status, its
 * messages and what is left on disk. Most tests follow one path: prepare a temporary folder, often
 * with seedProgress, run the game with kRun, then read the JSON report and compare the stored
 * bytes. An explicit folder that is unusable ends with 64 and one in use with 75, while read-only
 * progress and refused links still end with 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/core/Upgradepage.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

namespace fs = std::filesystem;
using game::Upgradepage;

// Two frames are enough to open the folder and print the report, and the fixed seed keeps runs
// alike.
const std::string kRun = "--headless --level 1 --frames 2 --seed 1 --report json";

// Reads raw bytes, so comparisons before and after a run are exact. A file that cannot be opened
// reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Progress a player would not want to lose.
void seedProgress(const test::TempDir& dir) {
    const auto store = SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3");
    // A fatal assertion leaves only this helper, not the calling test. It keeps the values below
    // from going into a store that would not outlive the call.
    ASSERT_TRUE(store->persistent());
    store->setString(Upgradepage::Gunsunlocked, "11000000000000000000000");
    // The tests look for this amount again as "coins" in the report, and for the 5 below as
    // "missionsUnlocked".
    store->setInt(Upgradepage::Totalcash, 1234);
    store->setInt(Upgradepage::Totalmissionsunlocked, 5);
    store->setInt(Upgradepage::Sensitivityvalue, 5);
}

TEST(DataFolder, AnExplicitFolderThatCannotBeUsedIsAnErrorWithStatus64) {
    test::TempDir tmp;
    tmp.write("plainfile", "x");
    // Four ways to fail: a file where a folder is needed, a path beneath a file, a file system in
    // which no folder or file can be created, and a name of 300 characters, above the usual limit
    // of 255.
    const std::string cases[] = {
        tmp.file("plainfile"),
        tmp.file("plainfile/under"),
        "/proc",
        tmp.file(std::string(300, 'n')),
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE(folder.substr(0, 80));
        const auto run = test::runGame(kRun + " --data-dir '" + folder + "'");
        EXPECT_EQ(run.status, 64) << run.out;
        EXPECT_NE(run.out.find("vantage: --data-dir " + folder + " cannot be used: "),
                  std::string::npos)
            << run.out;
        // An opening brace and quote would be the start of the JSON report.
        EXPECT_EQ(run.out.find("{\""), std::string::npos) << "the game did not run";
    }
    EXPECT_EQ(readAll(tmp.path() / "plainfile"), "x");
    EXPECT_FALSE(fs::exists("/proc/prefs.sqlite3"));
}

// Only the default folder falls back to memory, and says so.
TEST(DataFolder, AnUnusableDefaultFolderRunsOnMemoryWithAnErrorLine) {
    test::TempDir tmp;
    tmp.write("home", "a file, not a folder");
    // With XDG_DATA_HOME removed, the default folder has to come from HOME, which here names a
    // plain file.
    const auto run =
        test::runGame(kRun, true, "env -u XDG_DATA_HOME HOME=" + tmp.file("home") + " ");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("[error] data folder: cannot use " + tmp.file("home")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("progress is kept in memory only and will not be saved"),
              std::string::npos)
        << run.out;
    // The fallback value 0 differs from the expected 1, so a report without this field fails too.
    EXPECT_EQ(test::lastJsonLine(run.out).value("missionsUnlocked", 0), 1);
}

TEST(DataFolder, ASecondCopyRefusesTheFolderAndLosesNothing) {
    test::TempDir dir;
    seedProgress(dir);
    {
        const DataDir first = DataDir::resolve(dir.str());  // as a running copy holds it
        ASSERT_TRUE(first.usable());
        const std::string before = readAll(dir.path() / "prefs.sqlite3");
        const auto run = test::runGame(kRun + " --data-dir " + dir.str());
        EXPECT_EQ(run.status, 75) << run.out;
        // The claim is held by this test process, so its own process number must be the one named
        // in the message.
        EXPECT_NE(run.out.find("vantage: the data folder " + dir.str() +
                               " is in use: another copy of the game is using it (process " +
                               std::to_string(getpid()) + ")"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(readAll(dir.path() / "prefs.sqlite3"), before);
        Log::setCapture(true);
        EXPECT_TRUE(DataDir::resolve(dir.str()).taken()) << "one process, two claims";
        Log::setCapture(false);
    }
    // The claim ended with the block above, so the same folder now opens and the seeded coins are
    // still there.
    const auto run = test::runGame(kRun + " --data-dir " + dir.str());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(test::lastJsonLine(run.out).value("coins", 0), 1234);
}

// Root ignores file modes: the game then runs as nobody, for whom they hold.
std::string unprivileged() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// Limits strace to the database and the files SQLite may keep beside it. Without these paths the
// injected errors would also hit the game's other writes, including the report this test reads.
std::string storePaths(const test::TempDir& dir) {
    std::string out;
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        out += " -P " + dir.file(std::string("prefs.sqlite3") + side);
    return out;
}

// Saved progress that can be read but not written shows in full, the player
// is told it will not be saved, and the file is left as it was.
TEST(DataFolder, ReadableProgressThatCannotBeWrittenIsShownReadOnly) {
    struct Case {
        const char* name;
        std::function<std::string(const test::TempDir&)> obstruct;  // gives a command prefix
    };
    const Case cases[] = {
        {"read-only folder",
         [](const test::TempDir& dir) {
             // Only the write bits go, so reading the database is still allowed by the folder's
             // remaining modes.
             fs::permissions(
                 dir.path(),
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
             return unprivileged();
         }},
        {"full disk",
         [](const test::TempDir& dir) {
             // Writes to the store fail with ENOSPC as on a full disk, while reads go through. The
             // question marks let strace accept a call name that the platform lacks. Leak
             // detection is off because it does not work in a traced process.
             return "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null" + storePaths(dir) +
                    " -e trace=?pwrite64,?write,?ftruncate,?fallocate -e "
                    "inject=?pwrite64,?write,?ftruncate,?fallocate:error=ENOSPC ";
         }},
        {"log name taken",
         [](const test::TempDir& dir) {
             // A folder already sits where SQLite would put its write-ahead log, so that file
             // cannot be created.
             fs::create_directory(dir.path() / "prefs.sqlite3-wal");
             return std::string();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        seedProgress(dir);
        // Taken before the obstruction, so the last check covers both the setup and the run.
        const std::string before = readAll(dir.path() / "prefs.sqlite3");
        const std::string prefix = c.obstruct(dir);
        const auto run = test::runGame(kRun + " --data-dir " + dir.str(), true, prefix);
        // Gives the owner full access again before the checks, so the folder can be read and later
        // removed.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(run.status, 0) << run.out;
        const auto report = test::lastJsonLine(run.out);
        EXPECT_EQ(report.value("coins", 0), 1234) << run.out;
        EXPECT_EQ(report.value("missionsUnlocked", 0), 5) << run.out;
        EXPECT_NE(run.out.find("showing the saved progress read-only"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("progress will not be saved"), std::string::npos) << run.out;
        EXPECT_EQ(readAll(dir.path() / "prefs.sqlite3"), before);
    }
}

// Links planted in the data folder lead nowhere: the game runs on memory and
// nothing is created or written where they point.
TEST(DataFolder, LinksInTheFolderAreNotFollowed) {
    test::TempDir dir, outside;
    // The targets do not exist, so a game that followed a link would create a file in the outside
    // folder, and the emptiness check below would catch it.
    for (const char* name : {"prefs.sqlite3", "vantage.log"})
        fs::create_symlink(outside.path() / name, dir.path() / name);
    const auto run = test::runGame(kRun + " --data-dir " + dir.str());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_NE(run.out.find("cannot write the log file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("is a symbolic link, which is not followed"), std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace vantage::app
