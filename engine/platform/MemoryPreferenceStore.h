#pragma once
#include <string>
#include <unordered_map>

#include "engine/platform/PreferenceStore.h"

namespace vantage {

// Preferences that live as long as the object: tests, the fallback when no
// file can be kept, and a read-only view of a file that cannot be written.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Values = std::unordered_map<std::string, Value>;

    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(Values values) : values_(std::move(values)) {}

    std::vector<std::pair<std::string, Value>> entries() const override;
    bool persistent() const override { return false; }

protected:
    const Value* find(const std::string& key) const override;
    void write(const std::string& key, Value value) override;

private:
    Values values_;
};

}  // namespace vantage
