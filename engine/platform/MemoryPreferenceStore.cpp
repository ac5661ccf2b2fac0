/*
 * Keeps preferences in a hash map, reached through the base class's typed reads and writes.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace vantage {

const PreferenceStore::Value* MemoryPreferenceStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, PreferenceStore::Value>> MemoryPreferenceStore::entries() const {
    return sortedEntries(values_);
}

// Replaces an existing value whole, so a key may change its kind.
void MemoryPreferenceStore::write(const std::string& key, Value value) {
    values_.insert_or_assign(key, std::move(value));
}

}  // namespace vantage
