#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vantage {

// A flat map from key to a 32-bit integer or a text. A key holds one kind at a
// time: the last write decides it, and reading it as the other kind yields the
// default (hasKey is true for either kind).
class PreferenceStore {
public:
    // A stored entry that could not be read as either kind: the key exists, both
    // kinds read as their defaults, and nothing rewrites it but a real write.
    struct Unreadable {
        bool operator==(const Unreadable&) const = default;
    };
    using Value = std::variant<int, std::string, Unreadable>;

    // Makes every write while it lives one change: all of them are on disk when
    // the outermost batch ends, or (after a crash) none is. Batches nest; only
    // the outermost one commits. Any player action that writes several keys
    // holds one, so the keys can never disagree after a crash:
    //     PreferenceStore::Batch batch(store);
    //     store.setInt("a", 1);
    //     store.setInt("b", 2);
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(store) {
            if (store_.batchDepth_++ == 0) store_.beginBatch();
        }
        ~Batch() {
            if (--store_.batchDepth_ == 0) store_.commitBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };

    virtual ~PreferenceStore() = default;

    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setInt(const std::string& key, int value) { write(key, Value(value)); }
    void setString(const std::string& key, const std::string& value) { write(key, Value(value)); }
    bool hasKey(const std::string& key) const { return find(key) != nullptr; }

    // True when writes outlive the process.
    virtual bool persistent() const = 0;
    // Every readable entry, in key order (a copy of the store's state, for a
    // recorded run to start from the same progress).
    virtual std::vector<std::pair<std::string, Value>> entries() const = 0;

protected:
    virtual const Value* find(const std::string& key) const = 0;
    virtual void write(const std::string& key, Value value) = 0;
    // Called around the writes of the outermost batch.
    virtual void beginBatch() {}
    virtual void commitBatch() {}
    bool inBatch() const { return batchDepth_ > 0; }
    using Entries = std::vector<std::pair<std::string, Value>>;
    static Entries sortedEntries(const std::unordered_map<std::string, Value>& values);

private:
    int batchDepth_ = 0;
};

}  // namespace vantage
