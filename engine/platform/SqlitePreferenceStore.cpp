#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdio>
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
// Longest stored text quoted in an error line.
constexpr size_t kQuoteChars = 60;
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// Why a file could not be used: a damaged or foreign file is moved aside
// under a name that says which, a link or special file is left alone, and
// anything else (folder, permissions, disk, locks) gets a read-only view.
enum class Failure { Corrupt, Foreign, Refused, Unusable };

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
    return {isBadFileCode(rc) ? Failure::Corrupt : Failure::Unusable, what + ": " + message};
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

// Stored text as it may appear in a log line: printable, short, quoted.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < kQuoteChars; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (text.size() > kQuoteChars) out += "...";
    return out + "'";
}

std::optional<OpenError> checkSound(sqlite3* db) {
    std::string verdict;
    if (auto e = query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (verdict.empty()) verdict = columnText(s, 0);
        }))
        return e;
    if (verdict != "ok") return OpenError{Failure::Corrupt, "quick_check: " + verdict};
    return std::nullopt;
}

// An empty file becomes ours, as does one whose preference table has at least
// our columns (more are left alone); anything else belongs to someone else.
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
    bool ours = true;
    for (const char* wanted : {"key", "kind", "int_value", "text_value"})
        ours = ours && std::find(columns.begin(), columns.end(), wanted) != columns.end();
    if (ours) return std::nullopt;
    std::string list;
    for (const auto& t : tables)
        list += (list.empty() ? "" : ", ") + quoted(t);
    return OpenError{Failure::Foreign, "not a preference file (tables: " + list + ")"};
}

std::optional<OpenError> configure(sqlite3* db) {
    std::string mode;
    if (auto e = query(db, "PRAGMA journal_mode = WAL",
                       [&](sqlite3_stmt* s) { mode = columnText(s, 0); }))
        return e;
    // Without the log every write would sync; a file that cannot have one
    // (its folder is read-only, the log name is taken) is read, not written.
    if (mode != "wal") return OpenError{Failure::Unusable, "the write-ahead log cannot be created"};
    if (auto e = exec(db, "PRAGMA synchronous = NORMAL")) return e;
    return exec(db,
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                "kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID");
}

// An entry that is neither a 32-bit integer nor a text is kept as unreadable:
// the key exists, its reads give their defaults, and the stored text stays
// as it is until the key is written again.
PreferenceStore::Value readEntry(sqlite3_stmt* s, const std::string& key) {
    const int kind = sqlite3_column_int(s, 1);
    const int intType = sqlite3_column_type(s, 2);
    const sqlite3_int64 number = sqlite3_column_int64(s, 2);
    std::string why;
    if (kind == kKindInt) {
        if (intType == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX)
            return PreferenceStore::Value(int(number));
        why = intType == SQLITE_NULL ? "holds no number"
              : intType == SQLITE_INTEGER
                  ? "holds " + quoted(columnText(s, 2)) + ", outside the 32-bit range"
                  : "holds " + quoted(columnText(s, 2)) + ", which is not a whole number";
    } else if (kind == kKindText) {
        if (sqlite3_column_type(s, 3) != SQLITE_NULL)
            return PreferenceStore::Value(columnText(s, 3));
        why = "holds no text";
    } else {
        why = "has unknown kind " + quoted(columnText(s, 1)) + " (number " +
              quoted(columnText(s, 2)) + ", text " + quoted(columnText(s, 3)) + ")";
    }
    Log::error("preferences: ", quoted(key), " ", why,
               "; its default is used and the stored value is kept until it is next written");
    return PreferenceStore::Unreadable{};
}

std::optional<OpenError> loadValues(sqlite3* db, Values& values) {
    return query(db, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
        std::string key = columnText(s, 0);
        values.insert_or_assign(key, readEntry(s, key));
    });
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

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

std::vector<fs::path> sideFiles(const fs::path& path) {
    std::vector<fs::path> files;
    for (const char* side : kSideFiles)
        files.push_back(withSuffix(path, side));
    return files;
}

// The file and its side files must be plain files of a sane size, or absent:
// a link would have SQLite create and write files wherever it points, and a
// pipe or device would block or never end. A side file in the way (a folder
// of that name) leaves the file readable but not writable.
std::optional<OpenError> checkFiles(const fs::path& path) {
    std::vector<fs::path> files{path};
    for (const fs::path& f : sideFiles(path))
        files.push_back(f);
    for (const fs::path& f : files) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(f, ec);
        if (st.type() == fs::file_type::not_found) continue;
        if (ec) return OpenError{Failure::Unusable, f.string() + ": " + ec.message()};
        if (st.type() == fs::file_type::symlink)
            return OpenError{Failure::Refused,
                             f.string() + " is a symbolic link, which is not followed"};
        if (st.type() != fs::file_type::regular)
            return OpenError{f == path ? Failure::Refused : Failure::Unusable,
                             f.string() + " is not a regular file"};
        const std::uintmax_t size = fs::file_size(f, ec);
        if (!ec && size > SqlitePreferenceStore::kMaxFileBytes)
            return OpenError{Failure::Corrupt,
                             f.string() + " is larger than " +
                                 std::to_string(SqlitePreferenceStore::kMaxFileBytes >> 20) +
                                 " MiB"};
    }
    return std::nullopt;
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
    return OpenError{Failure::Corrupt, "not an SQLite file"};
}

void keepLogOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Reads only until the file is known to be ours, so a foreign database is
// never switched to our journal mode, and its log is never deleted.
std::optional<OpenError> tryOpen(const fs::path& path, Opened& o) {
    std::optional<OpenError> e = checkFiles(path);
    if (!e) e = checkHeader(path);
    if (e) return e;
    const int rc =
        sqlite3_open_v2(path.c_str(), &o.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) e = errorFrom(nullptr, rc, "open");
    if (!e) {
        sqlite3_extended_result_codes(o.db, 1);
        sqlite3_busy_timeout(o.db, kBusyTimeoutMs);
        keepLogOnClose(o.db, true);
        e = checkSound(o.db);
    }
    if (!e) e = checkSchema(o.db);
    if (!e && sqlite3_db_readonly(o.db, "main") == 1)
        e = OpenError{Failure::Unusable, "the file is read-only"};
    if (!e) keepLogOnClose(o.db, false);
    if (!e) e = configure(o.db);
    if (!e) e = loadValues(o.db, o.values);
    if (!e) e = prepareUpsert(o);
    if (e) closeOpened(o);
    return e;
}

std::string fileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

// Reads a sound file of ours without writing anything: first as a reader that
// sees the log, then, when even that needs a write (no index file and a
// read-only folder) or a lock is in the way, the file alone.
std::optional<Values> readOnlyValues(const fs::path& path, std::string& note) {
    const auto files = checkFiles(path);
    if ((files && files->failure != Failure::Unusable) || checkHeader(path)) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) == 0)
        return std::nullopt;
    // A side file in the way would be opened by a reader: read the file alone.
    const std::vector<const char*> queries =
        files ? std::vector<const char*>{"immutable=1"}
              : std::vector<const char*>{"mode=ro", "immutable=1"};
    for (const char* query : queries) {
        Opened o;
        const std::string uri = fileUri(path, query);
        const int rc =
            sqlite3_open_v2(uri.c_str(), &o.db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        std::optional<OpenError> e;
        if (rc != SQLITE_OK) e = errorFrom(nullptr, rc, "open");
        if (!e) {
            sqlite3_busy_timeout(o.db, kBusyTimeoutMs);
            e = checkSound(o.db);
        }
        if (!e) e = checkSchema(o.db);
        if (!e) e = loadValues(o.db, o.values);
        Values values = std::move(o.values);
        closeOpened(o);
        if (e) continue;
        const fs::path log = withSuffix(path, "-wal");
        if (std::string(query) == "immutable=1" && fs::is_regular_file(log, ec) &&
            fs::file_size(log, ec) > 0)
            note = "; the latest changes in its log could not be read";
        return values;
    }
    return std::nullopt;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path freeAsideName(const fs::path& path, const char* what) {
    const fs::path base = withSuffix(path, std::string(".") + what + "-" + timeStamp());
    fs::path name = base;
    for (int n = 2; taken(name) || taken(withSuffix(name, "-wal")); ++n)
        name = withSuffix(base, "-" + std::to_string(n));
    return name;
}

// Renames the file and its side files together, so the fresh file never
// picks up a log that belongs to the old one. Nothing is deleted.
bool moveAside(const fs::path& path, Failure failure, fs::path& aside) {
    aside = freeAsideName(path, failure == Failure::Foreign ? "foreign" : "corrupt");
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::error("preferences: cannot move ", path.string(), " aside: ", ec.message());
        return false;
    }
    for (const char* side : kSideFiles) {
        const fs::path from = withSuffix(path, side);
        if (!taken(from)) continue;
        fs::rename(from, withSuffix(aside, side), ec);
        if (ec) {
            Log::error("preferences: cannot move ", from.string(), " aside: ", ec.message());
            return false;
        }
    }
    return true;
}

// What the player sees when the file cannot be written: the saved progress
// if it can be read, else nothing; either way no write reaches the disk.
std::shared_ptr<PreferenceStore> memoryFallback(const fs::path& path, const OpenError& e) {
    if (e.failure == Failure::Unusable && !path.empty()) {
        std::string note;
        if (auto values = readOnlyValues(path, note)) {
            Log::error("preferences: cannot write ", path.string(), " (", e.reason,
                       "); showing the saved progress read-only", note,
                       "; progress will not be saved");
            return std::make_shared<MemoryPreferenceStore>(std::move(*values));
        }
    }
    Log::error("preferences: cannot keep ", path.string(), " (", e.reason,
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
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) != SQLITE_OK) {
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
    if (path.empty()) return memoryFallback(path, {Failure::Refused, "no file name"});
    Opened o;
    auto e = tryOpen(path, o);
    if (e && (e->failure == Failure::Corrupt || e->failure == Failure::Foreign)) {
        fs::path aside;
        if (!moveAside(path, e->failure, aside)) return memoryFallback(path, *e);
        Log::error("preferences: ", path.string(), " is unusable (", e->reason, "); moved to ",
                   aside.string(), " and starting fresh");
        e = tryOpen(path, o);
    }
    if (e) return memoryFallback(path, *e);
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
    if (batchOpen_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::vector<std::pair<std::string, PreferenceStore::Value>> SqlitePreferenceStore::entries() const {
    return sortedEntries(values_);
}

const PreferenceStore::Value* SqlitePreferenceStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The value stays in memory even if the disk refuses it, so the session goes
// on consistently; the failure is logged.
void SqlitePreferenceStore::write(const std::string& key, Value value) {
    if (std::holds_alternative<Unreadable>(value)) return;  // nothing the game can write
    // Once a write of the batch failed the batch is lost: the rest stays in memory.
    bool saved = false;
    if (!(batchOpen_ && batchFailed_)) {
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
        saved = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!saved)
            Log::error("preferences: '", key, "' was not saved to ", path_.string(), ": ",
                       sqlite3_errmsg(db_));
    }
    if (batchOpen_) {
        ++batchWrites_;
        batchFailed_ = batchFailed_ || !saved;
    }
    values_.insert_or_assign(key, std::move(value));
}

// Without its transaction nothing of the batch goes to disk: a part of it
// would leave keys that disagree.
void SqlitePreferenceStore::beginBatch() {
    batchOpen_ = true;
    batchWrites_ = 0;
    batchFailed_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
}

// A batch is all or nothing: one failed write rolls back the rest.
void SqlitePreferenceStore::commitBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (sqlite3_get_autocommit(db_)) {
        batchFailed_ = true;  // SQLite already rolled it back
    } else if (!batchFailed_ &&
               sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return;
    }
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::error("preferences: a batch of ", batchWrites_, " writes was not saved to ",
               path_.string(), ": ", why);
}

}  // namespace vantage
