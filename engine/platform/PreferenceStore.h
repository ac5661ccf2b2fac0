#pragma once
#include <string>
#include <variant>

namespace vantage {

// A flat map from key to a 32-bit integer or a text. A key holds one kind at a
// time: the last write decides it, and reading it as the other kind yields the
// default (hasKey is true for either kind).
class PreferenceStore {
public:
    using Value = std::variant<int, std::string>;

    virtual ~PreferenceStore() = default;

    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setInt(const std::string& key, int value) { write(key, Value(value)); }
    void setString(const std::string& key, const std::string& value) { write(key, Value(value)); }
    bool hasKey(const std::string& key) const { return find(key) != nullptr; }

    // True when writes outlive the process.
    virtual bool persistent() const = 0;

protected:
    virtual const Value* find(const std::string& key) const = 0;
    virtual void write(const std::string& key, Value value) = 0;
};

}  // namespace vantage
