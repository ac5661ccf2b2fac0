#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace vantage {
namespace {

namespace fs = std::filesystem;
using Values = std::unordered_map<std::string, PreferenceStore::Value>;

constexpr int kBusyTimeoutMs = 50;
// Log size (pages) at which it is copied back into the file.
constexpr int kCheckpointPages = 256;
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
const char* const kSideFiles[] = {"-wal", "-shm"};

// Why a file could not be used: a bad file is moved aside, anything else
// (folder, permissions, disk) leaves the game on memory.
enum class Failure { BadFile, Unusable };

struct OpenError {
    Failure failure;
    std::string reason;
};

struct Opened {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    Values values;
};

bool isBadFileCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenError errorFrom(sqlite3* db, int rc, const std::string& what) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {isBadFileCode(rc) ? Failure::BadFile : Failure::Unusable, what + ": " + message};
}

// Runs a statement, handing each row to `row`.
template <typename Row>
std::optional<OpenError> query(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return errorFrom(db, rc, sql);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return errorFrom(db, rc, sql);
    return std::nullopt;
}

std::optional<OpenError> exec(sqlite3* db, const char* sql) {
    return query(db, sql, [](sqlite3_stmt*) {});
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::optional<OpenError> checkSound(sqlite3* db) {
    std::string verdict;
    if (auto e = query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (verdict.empty()) verdict = columnText(s, 0);
        }))
        return e;
    if (verdict != "ok") return OpenError{Failure::BadFile, "quick_check: " + verdict};
    return std::nullopt;
}

// An empty file becomes ours; one with other tables and no preference table
// belongs to someone else and is left intact.
std::optional<OpenError> checkSchema(sqlite3* db) {
    std::vector<std::string> tables;
    if (auto e = query(db, "SELECT name FROM sqlite_master WHERE type = 'table'",
                       [&](sqlite3_stmt* s) { tables.push_back(columnText(s, 0)); }))
        return e;
    if (tables.empty()) return std::nullopt;
    std::vector<std::string> columns;
    if (auto e = query(db, "PRAGMA table_info(prefs)",
                       [&](sqlite3_stmt* s) { columns.push_back(columnText(s, 1)); }))
        return e;
    const std::vector<std::string> expected{"key", "kind", "int_value", "text_value"};
    if (columns == expected) return std::nullopt;
    std::string list;
    for (const auto& t : tables)
        list += (list.empty() ? "" : ", ") + t;
    return OpenError{Failure::BadFile, "not a preference file (tables: " + list + ")"};
}

std::optional<OpenError> configure(sqlite3* db) {
    std::string mode;
    if (auto e = query(db, "PRAGMA journal_mode = WAL",
                       [&](sqlite3_stmt* s) { mode = columnText(s, 0); }))
        return e;
    if (mode != "wal")
        Log::error("preferences: write-ahead log unavailable, journal mode is '", mode, "'");
    if (auto e = exec(db, "PRAGMA synchronous = NORMAL")) return e;
    return exec(db,
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                "kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID");
}

std::optional<OpenError> loadValues(sqlite3* db, Values& values) {
    int skipped = 0;
    auto e = query(db, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
        const int kind = sqlite3_column_int(s, 1);
        const sqlite3_int64 number = sqlite3_column_int64(s, 2);
        if (kind == kKindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER && number >= INT_MIN &&
            number <= INT_MAX)
            values.insert_or_assign(columnText(s, 0), PreferenceStore::Value(int(number)));
        else if (kind == kKindText)
            values.insert_or_assign(columnText(s, 0), PreferenceStore::Value(columnText(s, 3)));
        else
            ++skipped;
    });
    if (skipped > 0) Log::error("preferences: ignored ", skipped, " malformed entries");
    return e;
}

std::optional<OpenError> prepareUpsert(Opened& o) {
    const char* sql =
        "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";
    const int rc = sqlite3_prepare_v3(o.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &o.upsert, nullptr);
    if (rc != SQLITE_OK) return errorFrom(o.db, rc, "prepare write");
    return std::nullopt;
}

void closeOpened(Opened& o) {
    sqlite3_finalize(o.upsert);
    sqlite3_close(o.db);
    o = Opened{};
}

// Looked at before SQLite opens it: SQLite would drop a log it cannot read
// when it closes such a file, and the log is to be moved aside with it.
std::optional<OpenError> checkHeader(const fs::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // new file, or SQLite reports why
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return std::nullopt;  // empty: a new database
    if (in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0)
        return std::nullopt;
    return OpenError{Failure::BadFile, "not an SQLite file"};
}

void keepLogOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Reads only until the file is known to be ours, so a foreign database is
// never switched to our journal mode, and its log is never deleted.
std::optional<OpenError> tryOpen(const fs::path& path, Opened& o) {
    std::optional<OpenError> e = checkHeader(path);
    if (e) return e;
    const int rc =
        sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) e = errorFrom(nullptr, rc, "open");
    if (!e) {
        sqlite3_extended_result_codes(o.db, 1);
        sqlite3_busy_timeout(o.db, kBusyTimeoutMs);
        keepLogOnClose(o.db, true);
        e = checkSound(o.db);
    }
    if (!e) e = checkSchema(o.db);
    if (!e) keepLogOnClose(o.db, false);
    if (!e) e = configure(o.db);
    if (!e) e = loadValues(o.db, o.values);
    if (!e) e = prepareUpsert(o);
    if (e) closeOpened(o);
    return e;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

fs::path freeAsideName(const fs::path& path) {
    const fs::path base = withSuffix(path, ".corrupt-" + timeStamp());
    fs::path name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n)
        name = withSuffix(base, "-" + std::to_string(n));
    return name;
}

// Renames the file and its log and index files together, so the fresh file
// never picks up a log that belongs to the old one. Nothing is deleted.
bool moveAside(const fs::path& path, fs::path& aside) {
    aside = freeAsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::error("preferences: cannot move ", path.string(), " aside: ", ec.message());
        return false;
    }
    for (const char* side : kSideFiles) {
        const fs::path from = withSuffix(path, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(aside, side), ec);
        if (ec) {
            Log::error("preferences: cannot move ", from.string(), " aside: ", ec.message());
            return false;
        }
    }
    return true;
}

std::shared_ptr<PreferenceStore> memoryFallback(const fs::path& path, const std::string& reason) {
    Log::error("preferences: cannot keep ", path.string(), " (", reason,
               "); progress is kept in memory only and will not be saved");
    return std::make_shared<MemoryPreferenceStore>();
}

}  // namespace

// Copies the log back into the file on its own thread and connection: the
// copy syncs to disk, which can take many milliseconds and must not happen
// inside a frame. Writers never wait for it.
class SqlitePreferenceStore::Checkpointer {
public:
    static std::unique_ptr<Checkpointer> start(const fs::path& path) {
        sqlite3* db = nullptr;
        if (sqlite3_threadsafe() == 0 ||
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Log::error("preferences: no background log copy (",
                       db ? sqlite3_errmsg(db) : "single-threaded SQLite",
                       "); writes may now and then wait for the disk");
            sqlite3_close(db);
            return nullptr;
        }
        return std::unique_ptr<Checkpointer>(new Checkpointer(db));
    }

    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }

    // Installed on the writing connection; runs after each commit.
    static int afterCommit(void* self, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<Checkpointer*>(self)->request();
        return SQLITE_OK;
    }

private:
    explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { run(); }) {}

    void request() {
        {
            std::lock_guard lock(mutex_);
            due_ = true;
        }
        wake_.notify_one();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) return;
            due_ = false;
            lock.unlock();
            const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                     nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                Log::error("preferences: copying the log back failed: ", sqlite3_errmsg(db_));
            lock.lock();
        }
    }

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::thread thread_;
};

std::shared_ptr<PreferenceStore> SqlitePreferenceStore::open(const fs::path& path) {
    if (path.empty()) return memoryFallback(path, "no file name");
    Opened o;
    auto e = tryOpen(path, o);
    if (e && e->failure == Failure::BadFile) {
        fs::path aside;
        if (!moveAside(path, aside)) return memoryFallback(path, e->reason);
        Log::error("preferences: ", path.string(), " is unusable (", e->reason, "); moved to ",
                   aside.string(), " and starting fresh");
        e = tryOpen(path, o);
    }
    if (e) return memoryFallback(path, e->reason);
    return std::shared_ptr<PreferenceStore>(
        new SqlitePreferenceStore(path, o.db, o.upsert, std::move(o.values)));
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path path, sqlite3* db, sqlite3_stmt* upsert,
                                             Values values)
    : path_(std::move(path)),
      db_(db),
      upsert_(upsert),
      values_(std::move(values)),
      checkpointer_(Checkpointer::start(path_)) {
    // Replaces SQLite's own copy, which would run inside the write.
    if (checkpointer_) sqlite3_wal_hook(db_, &Checkpointer::afterCommit, checkpointer_.get());
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

const PreferenceStore::Value* SqlitePreferenceStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The value stays in memory even if the disk refuses it, so the session goes
// on consistently; the failure is logged.
void SqlitePreferenceStore::write(const std::string& key, Value value) {
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, kKindInt);
        sqlite3_bind_int(upsert_, 3, *i);
        sqlite3_bind_null(upsert_, 4);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kKindText);
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_text(upsert_, 4, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE)
        Log::error("preferences: '", key, "' was not saved to ", path_.string(), ": ",
                   sqlite3_errmsg(db_));
    values_.insert_or_assign(key, std::move(value));
}

}  // namespace vantage
