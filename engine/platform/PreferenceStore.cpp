/*
 * Typed reads on top of find(): a missing key, a value of the other kind or an Unreadable entry
 * gives the caller's default.
 */
#include "engine/platform/PreferenceStore.h"

#include <algorithm>

namespace vantage {

int PreferenceStore::getInt(const std::string& key, int def) const {
    const Value* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

PreferenceStore::Entries PreferenceStore::sortedEntries(
    const std::unordered_map<std::string, Value>& values) {
    Entries out;
    // Unreadable entries are skipped, though hasKey still reports them. The sort is needed because
    // the map has no fixed order.
    for (const auto& [k, v] : values)
        if (!std::holds_alternative<Unreadable>(v)) out.emplace_back(k, v);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace vantage
