#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/core/Upgradepage.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

namespace fs = std::filesystem;
using game::Upgradepage;

struct Progress {
    int missions = -1;
    int coins = -1;
    std::string guns;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "{missions " << p.missions << ", coins " << p.coins << ", guns " << p.guns << "}";
}

const Progress kBefore{2, 100, "10000000000000000000000"};

fs::path storeFile(const test::TempDir& dir) {
    return dir.path() / "prefs.sqlite3";
}

void seed(const test::TempDir& dir, const Progress& p) {
    const auto store = SqlitePreferenceStore::open(storeFile(dir));
    ASSERT_TRUE(store->persistent());
    store->setString(Upgradepage::Gunsunlocked, p.guns);
    store->setInt(Upgradepage::Totalcash, p.coins);
    store->setInt(Upgradepage::Totalmissionsunlocked, p.missions);
    store->setInt(Upgradepage::Sensitivityvalue, 5);
}

Progress readBack(const test::TempDir& dir) {
    const auto store = SqlitePreferenceStore::open(storeFile(dir));
    return {store->getInt(Upgradepage::Totalmissionsunlocked, -1),
            store->getInt(Upgradepage::Totalcash, -1), store->getString(Upgradepage::Gunsunlocked)};
}

// Every call that changes a file, on any architecture ('?' tolerates names
// an architecture lacks).
const char* const kWriteCalls[] = {"pwrite64", "write",     "writev",    "pwritev",   "pwritev2",
                                   "fsync",    "fdatasync", "ftruncate", "fallocate", "unlink",
                                   "unlinkat", "rename",    "renameat",  "renameat2"};

// strace watching only the store's files, so the count is the store's writes.
std::string straceOn(const test::TempDir& dir, const std::string& calls) {
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq";
    const std::string f = storeFile(dir).string();
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        cmd += " -P " + f + side;
    return cmd + " -e trace=" + calls;
}

std::string child(const test::TempDir& dir, const std::string& action) {
    return std::string(" ") + VANTAGE_PROGRESS_CHILD + " " + dir.str() + " " + action;
}

// How often each write call touched the store in an undisturbed action.
std::map<std::string, int> countWrites(const test::TempDir& dir, const std::string& action,
                                       const test::TempDir& scratch) {
    std::string all;
    for (const char* c : kWriteCalls)
        all += (all.empty() ? "?" : ",?") + std::string(c);
    const std::string trace = scratch.file("trace");
    const auto run =
        test::runCommand(straceOn(dir, all) + " -o " + trace + child(dir, action) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    // Lines read "PID call(args) = result"; the count is per call and thread.
    std::map<std::pair<std::string, std::string>, int> perThread;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string pid, rest;
        words >> pid >> rest;
        perThread[{pid, rest.substr(0, rest.find('('))}]++;
    }
    std::map<std::string, int> most;
    for (const auto& [key, n] : perThread)
        most[key.second] = std::max(most[key.second], n);
    return most;
}

bool straceWorks() {
    return test::runCommand("strace -qq -o /dev/null true 2>&1").status == 0;
}

// Each player action that writes several keys is killed at every write the
// store makes, from its first write to the last write of closing the file.
// After each kill the saved progress is the state before the action or the
// state after it, never a mix; once the child has said the action returned,
// it is the state after.
TEST(ProgressCrash, AKillAtAnyWriteLeavesTheStateBeforeOrAfterTheAction) {
    // The machine set-up installs strace; without it this test cannot run at all.
    ASSERT_TRUE(straceWorks()) << "strace is missing or cannot trace here (scripts/setup.sh)";
    struct Case {
        const char* action;
        bool (*changed)(const Progress& after);
    };
    const Case cases[] = {
        // The shipped level 2 unlocks level 3 and pays its reward.
        {"win",
         [](const Progress& a) {
             return a.missions == kBefore.missions + 1 && a.coins > kBefore.coins &&
                    a.guns == kBefore.guns;
         }},
        {"buy 3 80",
         [](const Progress& a) {
             return a.missions == kBefore.missions && a.coins == kBefore.coins - 80 &&
                    a.guns == "10010000000000000000000";
         }},
    };
    test::TempDir scratch;
    int killPoints = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Progress after;
        std::map<std::string, int> writes;
        {
            test::TempDir dir;
            seed(dir, kBefore);
            writes = countWrites(dir, c.action, scratch);
            after = readBack(dir);
        }
        ASSERT_TRUE(c.changed(after)) << after;
        int points = 0;
        for (const auto& [call, count] : writes) {
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE(call + " #" + std::to_string(n));
                test::TempDir dir;
                seed(dir, kBefore);
                const auto run =
                    test::runCommand(straceOn(dir, call) + " -o /dev/null -e inject=" + call +
                                     ":signal=KILL:when=" + std::to_string(n) +
                                     child(dir, c.action) + " 2>/dev/null");
                // strace reports a killed child as 128 + the signal.
                ASSERT_EQ(run.status, 128 + 9) << "the child was not killed: " << run.out;
                ++points;
                Log::setCapture(true);
                const Progress got = readBack(dir);
                const std::string log = Log::takeCaptured();
                Log::setCapture(false);
                EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
                if (run.out.find("done") != std::string::npos)
                    EXPECT_EQ(got, after) << "the action had returned";
                else
                    EXPECT_TRUE(got == kBefore || got == after) << got;
            }
        }
        // The action is a few writes; closing the file adds the copy back.
        EXPECT_GE(points, 3);
        std::printf("%s: %d kill points\n", c.action, points);
        killPoints += points;
    }
    std::printf("kill points in all: %d\n", killPoints);
}

}  // namespace
}  // namespace vantage::app
