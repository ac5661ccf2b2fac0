#include "engine/platform/PreferenceStore.h"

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

}  // namespace vantage
