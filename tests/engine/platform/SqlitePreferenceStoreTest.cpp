#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

namespace fs = std::filesystem;

std::string firstRow(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out = "<cannot open>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setCapture(true); }
    void TearDown() override { Log::setCapture(false); }
    std::shared_ptr<PreferenceStore> open() { return SqlitePreferenceStore::open(file); }
    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
};

// Both kinds behave alike, and both keep what the defaults promise.
TEST_F(SqlitePreferenceStoreTest, ValuesKindsAndDefaults) {
    std::vector<std::shared_ptr<PreferenceStore>> stores{open(),
                                                         std::make_shared<MemoryPreferenceStore>()};
    for (const auto& s : stores) {
        SCOPED_TRACE(s->persistent() ? "sqlite" : "memory");
        EXPECT_FALSE(s->hasKey("Coins"));
        EXPECT_EQ(s->getInt("Coins"), 0);
        EXPECT_EQ(s->getInt("CurrentUpgradeIndex", -1), -1);
        EXPECT_EQ(s->getString("IsRated"), "");
        EXPECT_EQ(s->getString("IsRated", "false"), "false");

        s->setInt("Coins", INT32_MIN);
        s->setString("Name", "Ünïcode \"quoted\"\n");
        s->setString("Empty", "");
        EXPECT_EQ(s->getInt("Coins", 7), INT32_MIN);
        EXPECT_EQ(s->getString("Name"), "Ünïcode \"quoted\"\n");
        EXPECT_TRUE(s->hasKey("Empty"));
        // A key is of one kind; the other kind reads as the default.
        EXPECT_EQ(s->getString("Coins", "d"), "d");
        EXPECT_EQ(s->getInt("Name", 3), 3);
        s->setInt("Name", 12);  // the last write decides the kind
        EXPECT_EQ(s->getInt("Name"), 12);
        EXPECT_EQ(s->getString("Name", "d"), "d");
    }
    stores.clear();
    const auto again = open();
    ASSERT_TRUE(again->persistent());
    EXPECT_EQ(again->getInt("Coins"), INT32_MIN);
    EXPECT_EQ(again->getInt("Name"), 12);
    EXPECT_TRUE(again->hasKey("Empty"));
    EXPECT_EQ(Log::takeCaptured().find("[error]"), std::string::npos);
}

// Every write the child saw return must be on disk after a SIGKILL.
TEST_F(SqlitePreferenceStoreTest, WritesSurviveTheProcessBeingKilledMidBurst) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        const auto store = SqlitePreferenceStore::open(file);
        for (int i = 0; i < 10'000'000; ++i) {
            if (i % 2)
                store->setInt("k" + std::to_string(i), i);
            else
                store->setString("k" + std::to_string(i), std::to_string(i));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<int> reported;
    int i = 0;
    while (reported.size() < 3000 && read(fds[0], &i, sizeof i) == sizeof i)
        reported.push_back(i);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &i, sizeof i) == sizeof i)
        reported.push_back(i);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
    ASSERT_GE(reported.size(), 3000u);

    EXPECT_EQ(firstRow(file, "PRAGMA integrity_check"), "ok");
    const auto store = open();
    ASSERT_TRUE(store->persistent());
    for (const int n : reported) {
        const std::string key = "k" + std::to_string(n);
        if (n % 2)
            ASSERT_EQ(store->getInt(key, -1), n) << key;
        else
            ASSERT_EQ(store->getString(key), std::to_string(n)) << key;
    }
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of ours whose later pages were overwritten: the header still reads
// as SQLite, the content does not.
std::string damagedStore(const fs::path& file) {
    {
        const auto store = SqlitePreferenceStore::open(file);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    std::string bytes = readAll(file);
    EXPECT_GT(bytes.size(), 4u * 4096);
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 4 * 4096, '\xff');
    return bytes;
}

TEST_F(SqlitePreferenceStoreTest, ABadFileIsMovedAsideWithItsLogAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<std::string()> contents;
    };
    const Case cases[] = {
        {"garbage", [] { return std::string(8192, '\x5a'); }},
        {"short", [] { return std::string("SQLite"); }},
        {"damaged pages", [&] { return damagedStore(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : fs::directory_iterator(dir.path()))
            fs::remove(old.path());
        const std::string bad = c.contents();
        dir.write("prefs.sqlite3", bad);
        dir.write("prefs.sqlite3-wal", "stale log");
        Log::takeCaptured();

        const auto store = open();
        EXPECT_TRUE(store->persistent());
        EXPECT_FALSE(store->hasKey("key1"));
        store->setInt("after", 1);

        auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
        std::sort(aside.begin(), aside.end());
        // The file and its log move together (with the index if SQLite made one).
        ASSERT_GE(aside.size(), 2u);
        ASSERT_LE(aside.size(), 3u);
        EXPECT_EQ(readAll(aside[0]), bad);
        if (aside.size() == 3) {
            EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
        }
        EXPECT_EQ(aside.back().string(), aside[0].string() + "-wal");
        EXPECT_EQ(readAll(aside.back()), "stale log");
        EXPECT_FALSE(fs::exists(file.string() + "-shm") && !fs::exists(file.string() + "-wal"));

        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("[error] preferences: "), std::string::npos) << log;
        EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
        EXPECT_EQ(open()->getInt("after"), 1);
    }
}

TEST_F(SqlitePreferenceStoreTest, AForeignDatabaseIsLeftIntactBesideAFreshStore) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('a')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const auto store = open();
    EXPECT_TRUE(store->persistent());
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(firstRow(aside[0], "SELECT name FROM contacts"), "a");
    EXPECT_EQ(firstRow(aside[0], "PRAGMA journal_mode"), "delete") << "not switched to our log";
    EXPECT_NE(Log::takeCaptured().find("contacts"), std::string::npos);
}

TEST_F(SqlitePreferenceStoreTest, AnUnwritableFolderFallsBackToMemory) {
    // A path under a regular file cannot be created, even by root.
    dir.write("plainfile", "x");
    const auto store = SqlitePreferenceStore::open(dir.path() / "plainfile" / "prefs.sqlite3");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    store->setInt("still", 3);
    EXPECT_EQ(store->getInt("still"), 3);
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("[error] preferences: cannot keep"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "plainfile"));
}

}  // namespace
}  // namespace vantage::test
