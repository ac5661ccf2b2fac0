#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vantage {

// Preferences in an SQLite file. Reads come from memory; each write is its own
// committed transaction in the write-ahead log when the call returns, so it
// survives the game being killed (not a power cut: the log is not synced per
// write, which keeps a write to tens of microseconds; copying the log back
// into the file, which does sync, happens on a background thread).
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Never null. A file that is not ours or not sound is renamed aside
    // ("<file>.corrupt-YYYYMMDD-HHMMSS", side files with it) and a fresh one
    // started; when no file can be kept the game runs on memory. Both are
    // logged as errors.
    static std::shared_ptr<PreferenceStore> open(const std::filesystem::path& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool persistent() const override { return true; }
    const std::filesystem::path& path() const { return path_; }

protected:
    const Value* find(const std::string& key) const override;
    void write(const std::string& key, Value value) override;

private:
    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* upsert,
                          std::unordered_map<std::string, Value> values);

    std::filesystem::path path_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::unordered_map<std::string, Value> values_;
    class Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace vantage
