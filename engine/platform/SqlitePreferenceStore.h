#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vantage {

// Preferences in an SQLite file. Reads come from memory; each write (or each
// batch of writes) is its own committed transaction in the write-ahead log
// when the call returns, so it survives the game being killed (not a power
// cut: the log is not synced per write, which keeps a write to tens of
// microseconds; copying the log back into the file, which does sync, happens
// on a background thread).
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Larger database or log files are not read: no preference file of ours
    // comes near this.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // Never null; every problem is an error line. A damaged file is renamed
    // aside as "<file>.corrupt-YYYYMMDD-HHMMSS", a database that is not ours
    // as "<file>.foreign-...", side files with it, and a fresh one started.
    // A sound file that cannot be written (read-only folder or disk, full
    // disk, locked by another program) is read into a memory store, so the
    // progress shows but is not saved. Links and special files are refused
    // and the game runs on memory; nothing is created outside the folder.
    static std::shared_ptr<PreferenceStore> open(const std::filesystem::path& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::vector<std::pair<std::string, Value>> entries() const override;
    bool persistent() const override { return true; }
    const std::filesystem::path& path() const { return path_; }

protected:
    const Value* find(const std::string& key) const override;
    void write(const std::string& key, Value value) override;
    void beginBatch() override;
    void commitBatch() override;

private:
    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* upsert,
                          std::unordered_map<std::string, Value> values);

    std::filesystem::path path_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::unordered_map<std::string, Value> values_;
    // State of the open batch: its transaction began, and whether a write failed.
    bool batchOpen_ = false;
    int batchWrites_ = 0;
    bool batchFailed_ = false;
    class Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace vantage
