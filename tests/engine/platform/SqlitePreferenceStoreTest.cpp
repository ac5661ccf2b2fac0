/*
 * Puts the SQLite preference store through ordinary use and through what can go wrong with its
 * file: a killed process, damage, someone else's tables, links, locks and entries of the wrong
 * type. A typical test prepares the file, opens the store, then compares three things: what the
 * store returns, what a separate connection or the raw bytes show on disk, and what was logged.
 * Opening must give a usable store in each of these cases; persistent() tells whether its writes
 * reach the file. Stores are closed before a test reads the raw file or opens it afresh as the
 * next session would.
 */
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

// Returns the first column of the first row as text. The two bracketed texts keep "the file did
// not open" apart from "nothing matched", so a failed comparison shows which it was. The
// connection is read-only and so does not create a missing file.
std::string firstRow(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out = "<cannot open>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The statement goes before the connection, because sqlite3_close refuses to close while
        // one is left. Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return out;
}

// Matches at position 0 only. The order of the result is whatever the directory gives, so callers
// sort when it matters.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// Gives each test its own folder and captures the log from start to end. A test that checks the
// log of one step first empties it with takeCaptured().
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setCapture(true); }
    void TearDown() override { Log::setCapture(false); }
    // Makes a new store on the same path with each call, which is how the tests play the next
    // start of the game.
    std::shared_ptr<PreferenceStore> open() { return SqlitePreferenceStore::open(file); }
    TempDir dir;
    // Has to stay below dir: members are initialised in the order they are declared, and this one
    // reads dir.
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

        // The smallest 32-bit value shows that the sign and the full range survive storage, and
        // later the reopening.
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
    // Drops the last reference to the SQLite store and so closes it. What is read next comes from
    // the file, not from that store's memory.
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
    // The child opens its store after the fork, because an SQLite connection must not be carried
    // across one.
    if (child == 0) {
        close(fds[0]);
        const auto store = SqlitePreferenceStore::open(file);
        for (int i = 0; i < 10'000'000; ++i) {
            if (i % 2)
                store->setInt("k" + std::to_string(i), i);
            else
                store->setString("k" + std::to_string(i), std::to_string(i));
            // The number goes into the pipe only after the set call has returned, so each number
            // the parent reads stands for a write that was reported as done.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        // Leaves without running the test framework's cleanup a second time in the child.
        _exit(0);
    }
    // The parent must close its copy of the write end. While one is open the pipe has no end, and
    // the draining loop below would wait for ever.
    close(fds[1]);
    std::vector<int> reported;
    int i = 0;
    // Waits for 3000 finished writes, so the kill lands while the child is still writing.
    while (reported.size() < 3000 && read(fds[0], &i, sizeof i) == sizeof i)
        reported.push_back(i);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Numbers sent between the last read and the kill are still in the pipe. They count as
    // promised writes too.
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
        // Follows the child's pattern: odd numbers were stored as integers, even ones as text.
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
        // The store is closed at the end of this block, before the bytes are read, so that what
        // SQLite still has in its log is moved into the main file.
        const auto store = SqlitePreferenceStore::open(file);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    std::string bytes = readAll(file);
    EXPECT_GT(bytes.size(), 4u * 4096);
    // Overwrites bytes 8192 to 16383, which are the third and fourth page at 4096 bytes each. The
    // size check above makes sure that they exist. The header lies in the first page and stays
    // readable.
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
        // The cases share one folder, so whatever the previous one moved aside has to go first.
        for (const auto& old : fs::directory_iterator(dir.path()))
            fs::remove(old.path());
        // Runs before the writes below, because the damaged case builds a real store at the same
        // path. The bytes are kept to compare with the file that was moved.
        const std::string bad = c.contents();
        dir.write("prefs.sqlite3", bad);
        dir.write("prefs.sqlite3-wal", "stale log");
        Log::takeCaptured();

        const auto store = open();
        EXPECT_TRUE(store->persistent());
        EXPECT_FALSE(store->hasKey("key1"));
        store->setInt("after", 1);

        auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
        // Sorting puts the moved file first, as its name is the beginning of the others, then
        // "-shm", then "-wal". The checks by position below depend on this.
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
        // An index must not be left behind without its log.
        EXPECT_FALSE(fs::exists(file.string() + "-shm") && !fs::exists(file.string() + "-wal"));

        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("[error] preferences: "), std::string::npos) << log;
        EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
        // Opens a second store while the first is still in use: the value must already be in the
        // new file.
        EXPECT_EQ(open()->getInt("after"), 1);
    }
}

// Creates the file if there is none. It returns void because ASSERT_EQ leaves the function with a
// plain return.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Tables of someone else's: a preference table missing our columns is not ours either.
TEST_F(SqlitePreferenceStoreTest, AForeignDatabaseIsMovedAsideAsForeignAndLeftIntact) {
    // The second case has a table with our name but without our columns, next to a table that is
    // not ours. The name alone must not be enough.
    const char* const foreign[] = {
        "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('a')",
        "CREATE TABLE prefs(name TEXT); CREATE TABLE contacts(name TEXT);"
        "INSERT INTO contacts VALUES('a')",
    };
    for (const char* sql : foreign) {
        SCOPED_TRACE(sql);
        for (const auto& old : fs::directory_iterator(dir.path()))
            fs::remove(old.path());
        runSql(file, sql);
        Log::takeCaptured();
        const auto store = open();
        EXPECT_TRUE(store->persistent());
        const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.foreign-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt").empty());
        EXPECT_EQ(firstRow(aside[0], "SELECT name FROM contacts"), "a");
        // SQLite keeps write-ahead mode in the file itself. Had the store switched the mode before
        // deciding that the file was foreign, this would read "wal".
        EXPECT_EQ(firstRow(aside[0], "PRAGMA journal_mode"), "delete") << "not switched to our log";
        EXPECT_NE(Log::takeCaptured().find("contacts"), std::string::npos);
    }
}

// A later version may add columns: the file is still ours and is used in place.
TEST_F(SqlitePreferenceStoreTest, APreferenceTableWithMoreColumnsIsUsed) {
    // The row has kind 0 with its number in int_value, and a fifth column that the store does not
    // know.
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
           "int_value INTEGER, text_value TEXT, changed_at INTEGER) WITHOUT ROWID;"
           "INSERT INTO prefs VALUES ('Coins', 0, 250, NULL, 17)");
    {
        const auto store = open();
        EXPECT_EQ(store->getInt("Coins"), 250);
        store->setInt("Coins", 300);
    }
    // The final dot matters: it matches files moved aside, such as "prefs.sqlite3.corrupt-", but
    // not SQLite's own "-wal" and "-shm" files.
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.").empty());
    EXPECT_EQ(open()->getInt("Coins"), 300);
    // Still five columns after a write, so the table was not rebuilt in the store's own shape.
    EXPECT_EQ(firstRow(file, "SELECT count(*) FROM pragma_table_info('prefs')"), "5");
    EXPECT_EQ(Log::takeCaptured().find("[error]"), std::string::npos);
}

TEST_F(SqlitePreferenceStoreTest, AnUnwritableFolderFallsBackToMemory) {
    // A path under a regular file cannot be created, even by root.
    dir.write("plainfile", "x");
    const auto store = SqlitePreferenceStore::open(dir.path() / "plainfile" / "prefs.sqlite3");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    // Writes still work for the session and are held in memory.
    store->setInt("still", 3);
    EXPECT_EQ(store->getInt("still"), 3);
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("[error] preferences: cannot keep"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "plainfile"));
}

// Another connection's view of the file: what a crash at that moment would leave.
std::string onDisk(const fs::path& file, const std::string& key) {
    // A row has its value in one of the two columns, and coalesce takes the one that is not null.
    // The key is put into the SQL as it is, so it must not contain a single quote.
    return firstRow(
        file,
        ("SELECT coalesce(int_value, text_value) FROM prefs WHERE key = '" + key + "'").c_str());
}

TEST_F(SqlitePreferenceStoreTest, ABatchReachesTheDiskWholeWhenTheOutermostBatchEnds) {
    const auto store = open();
    store->setInt("missions", 2);
    {
        // Ending the inner batch leaves the disk at missions 2 and no coins. Ending the outer one
        // brings both missions 3 and coins 650.
        PreferenceStore::Batch outer(*store);
        store->setInt("missions", 3);
        {
            PreferenceStore::Batch inner(*store);
            store->setInt("coins", 650);
        }
        EXPECT_EQ(store->getInt("coins"), 650) << "reads see the batch at once";
        EXPECT_EQ(onDisk(file, "missions"), "2") << "an inner batch does not commit";
        EXPECT_EQ(onDisk(file, "coins"), "<no row>");
    }
    EXPECT_EQ(onDisk(file, "missions"), "3");
    EXPECT_EQ(onDisk(file, "coins"), "650");
    EXPECT_EQ(Log::takeCaptured().find("[error]"), std::string::npos);
}

// Another program holds the write lock for the whole batch: none of it is
// saved (never a part), the session goes on with it, and it is said.
TEST_F(SqlitePreferenceStoreTest, ABatchThatCannotBeSavedWholeSavesNothing) {
    const auto store = open();
    store->setInt("missions", 2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write and
    // leave the store free to save its batch.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PreferenceStore::Batch batch(*store);
        store->setInt("missions", 3);
        store->setInt("coins", 650);
    }
    // The lock is released only after the batch has ended, so the batch met it when it tried to
    // save.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The store still returns the new value although the disk does not have it.
    EXPECT_EQ(store->getInt("coins"), 650);
    EXPECT_EQ(onDisk(file, "missions"), "2");
    EXPECT_EQ(onDisk(file, "coins"), "<no row>");
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("[error] preferences: a batch of 2 writes was not saved"), std::string::npos)
        << log;
    store->setInt("coins", 700);
    EXPECT_EQ(onDisk(file, "coins"), "700") << "the next write goes through";
}

// Entries a crash, a tool or another version left unreadable: each is named
// with its stored text, reads give the default, the key counts as present (so
// first-run defaults do not overwrite it) and the text stays until a real write.
TEST_F(SqlitePreferenceStoreTest, AMalformedValueIsNamedAndKeptUntilItsNextWrite) {
    struct Case {
        const char* key;
        const char* row;    // kind, int_value, text_value
        const char* inLog;  // what the error line quotes
    };
    // SQLite does not enforce column types: an INTEGER column keeps 'lots' as text and 2.5 as a
    // real number. 4294967296 is 2 to the power of 32, which fits SQLite's 64-bit integers but not
    // a 32-bit value. Bytes that are not printable are quoted in the log as \x00\xff.
    const Case cases[] = {
        {"Totalcash", "0, 'lots', NULL", "'Totalcash' holds 'lots', which is not a whole number"},
        {"Huge", "0, 4294967296, NULL", "'Huge' holds '4294967296', outside the 32-bit range"},
        {"Half", "0, 2.5, NULL", "'Half' holds '2.5', which is not a whole number"},
        {"Nothing", "0, NULL, NULL", "'Nothing' holds no number"},
        {"NoText", "1, NULL, NULL", "'NoText' holds no text"},
        {"Odd", "7, 1, 'x'", "'Odd' has unknown kind '7' (number '1', text 'x')"},
        {"Bytes", "0, x'00ff', NULL", "'Bytes' holds '\\x00\\xff', which is not a whole number"},
    };
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
           "int_value INTEGER, text_value TEXT) WITHOUT ROWID");
    for (const auto& c : cases)
        runSql(file, std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ")");
    // quote() writes a value as an SQL literal, so null, text, number and blob all look different.
    // Comparing these texts later also catches a value whose type has changed. The order is that
    // of cases.
    std::vector<std::string> stored;
    for (const auto& c : cases)
        stored.push_back(firstRow(file, (std::string("SELECT quote(int_value) || quote(text_value) "
                                                     "FROM prefs WHERE key = '") +
                                         c.key + "'")
                                            .c_str()));
    {
        const auto store = open();
        // Taken before any value is read, so the entries have to be reported while the store
        // opens.
        const std::string log = Log::takeCaptured();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_NE(log.find(std::string("[error] preferences: ") + c.inLog), std::string::npos)
                << log;
            // Present, yet both getters give the default passed in, which is chosen so that it
            // cannot be mistaken for the stored value.
            EXPECT_TRUE(store->hasKey(c.key));
            EXPECT_EQ(store->getInt(c.key, -5), -5);
            EXPECT_EQ(store->getString(c.key, "d"), "d");
        }
        store->setInt("Totalcash", 40);  // the player's next write of this key
    }
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.").empty()) << "not moved aside";
    EXPECT_EQ(onDisk(file, "Totalcash"), "40");
    // Starts at 1 because entry 0, Totalcash, has just been overwritten with 40.
    for (size_t i = 1; i < std::size(cases); ++i)
        EXPECT_EQ(firstRow(file, (std::string("SELECT quote(int_value) || quote(text_value) FROM "
                                              "prefs WHERE key = '") +
                                  cases[i].key + "'")
                                     .c_str()),
                  stored[i])
            << cases[i].key;
}

// A link for the file or any side file is refused: the game runs on memory,
// the link and its target stay as they were and nothing appears elsewhere.
TEST_F(SqlitePreferenceStoreTest, ALinkedStoreOrSideFileIsRefusedAndNothingIsMadeOutside) {
    struct Case {
        const char* name;  // the link in the data folder
        const char* target;
    };
    const Case cases[] = {
        {"prefs.sqlite3", "/dev/null"},
        {"prefs.sqlite3", "elsewhere/prefs.sqlite3"},
        {"prefs.sqlite3-wal", "elsewhere/log"},
        {"prefs.sqlite3-shm", "elsewhere/index"},
        {"prefs.sqlite3-journal", "elsewhere/journal"},
    };
    TempDir outside;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.target);
        // remove() deletes a link itself and not what it points to, so clearing the folder leaves
        // /dev/null alone.
        for (const auto& old : fs::directory_iterator(dir.path()))
            fs::remove(old.path());
        // The folder made for the previous case is in here, so this needs remove_all.
        for (const auto& old : fs::directory_iterator(outside.path()))
            fs::remove_all(old.path());
        fs::create_directory(outside.path() / "elsewhere");
        // For the side-file cases a regular database stands under the main name, so the only link
        // is the one beside it.
        if (std::string(c.name) != "prefs.sqlite3") runSql(file, "CREATE TABLE prefs(x)");
        // An absolute target is used as it is; the others are placed in the outside folder.
        const fs::path target = c.target[0] == '/' ? fs::path(c.target) : outside.path() / c.target;
        // Except for /dev/null the target does not exist. Following the link would create it, and
        // the check for an empty folder below would notice.
        fs::create_symlink(target, dir.path() / c.name);
        Log::takeCaptured();

        const auto store = open();
        EXPECT_FALSE(store->persistent());
        // A write is made too, since SQLite may create its side files only when something is
        // written.
        store->setInt("after", 1);
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("is a symbolic link, which is not followed"), std::string::npos) << log;
        EXPECT_TRUE(fs::is_empty(outside.path() / "elsewhere"));
        EXPECT_FALSE(fs::exists("/dev/null-journal") || fs::exists("/dev/null-wal"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / c.name));
    }
}

TEST_F(SqlitePreferenceStoreTest, AFileOverTheSizeCapIsMovedAsideUnread) {
    {
        const auto store = open();
        store->setInt("Coins", 5);
    }
    // One byte over the limit. The real data is still at the front, so a store that read the file
    // anyway would find Coins.
    fs::resize_file(file, SqlitePreferenceStore::kMaxFileBytes + 1);  // sparse
    const auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->hasKey("Coins"));
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The full size shows that the file was moved whole, not cut down.
    EXPECT_EQ(fs::file_size(aside[0]), SqlitePreferenceStore::kMaxFileBytes + 1);
    EXPECT_NE(Log::takeCaptured().find("is larger than 64 MiB"), std::string::npos);
}

// Saved progress that can be read but not written is shown, with an error
// line that it will not be saved, and the file is left exactly as it was.
TEST_F(SqlitePreferenceStoreTest, AReadableStoreThatCannotBeWrittenIsShownReadOnly) {
    // obstruct makes the file impossible to write, clear undoes it. Between the two the store is
    // opened, read and written.
    struct Case {
        const char* name;
        std::function<void()> obstruct;
        std::function<void()> clear;
    };
    // Lives outside the table because one function of the second case opens the connection and the
    // other closes it.
    sqlite3* holder = nullptr;
    // A folder under the log's name keeps SQLite from creating its log there.
    const Case cases[] = {
        {"the log name is a folder",
         [&] { fs::create_directory(dir.path() / "prefs.sqlite3-wal"); },
         [&] { fs::remove(dir.path() / "prefs.sqlite3-wal"); }},
        {"another program holds the file exclusively",
         [&] {
             ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
             // In write-ahead mode BEGIN EXCLUSIVE still lets others read. The exclusive locking
             // mode keeps them out as well, and the SELECT makes the connection really use the
             // file.
             ASSERT_EQ(sqlite3_exec(holder,
                                    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                    "SELECT count(*) FROM prefs",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [&] {
             sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(holder);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One case leaves a folder here if it stops early, so remove_all is used.
        for (const auto& old : fs::directory_iterator(dir.path()))
            fs::remove_all(old.path());
        {
            const auto store = open();
            store->setInt("Totalmissions", 6);
            store->setString("Guns", "1101");
        }
        // Read after the store has closed, when the main file holds both values.
        const std::string before = readAll(file);
        c.obstruct();
        Log::takeCaptured();
        {
            const auto store = open();
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("Totalmissions"), 6);
            EXPECT_EQ(store->getString("Guns"), "1101");
            store->setInt("Totalmissions", 7);
            // The new value 7 lives in this session only; the last line of the loop finds 6 again
            // in the file.
            EXPECT_EQ(store->getInt("Totalmissions"), 7);
        }
        // Runs after the store has closed and before the file is opened again, which needs the
        // lock or the log's name to be free.
        c.clear();
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("showing the saved progress read-only"), std::string::npos) << log;
        EXPECT_NE(log.find("progress will not be saved"), std::string::npos) << log;
        EXPECT_EQ(readAll(file), before);
        EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.").empty()) << "not moved aside";
        EXPECT_EQ(open()->getInt("Totalmissions"), 6);
    }
}

}  // namespace
}  // namespace vantage::test
