#pragma once
#include <string>
#include <unordered_map>

#include "engine/platform/PreferenceStore.h"

namespace vantage {

// Preferences that live as long as the object: tests, and the fallback when
// no file can be kept.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool persistent() const override { return false; }

protected:
    const Value* find(const std::string& key) const override;
    void write(const std::string& key, Value value) override;

private:
    std::unordered_map<std::string, Value> values_;
};

}  // namespace vantage
