#pragma once
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace vantage {

// The preference store of the running engine, for game code. Without one
// provided, a memory store is put in its place (logged once per engine) so
// callers never need to check.
class Prefs {
public:
    static int getInt(const std::string& key, int def = 0) { return store().getInt(key, def); }
    static std::string getString(const std::string& key, const std::string& def = "") {
        return store().getString(key, def);
    }
    static void setInt(const std::string& key, int value) { store().setInt(key, value); }
    static void setString(const std::string& key, const std::string& value) {
        store().setString(key, value);
    }
    static bool hasKey(const std::string& key) { return store().hasKey(key); }

    // A batch on the engine's store: `Prefs::Batch batch;` makes the writes
    // that follow in the scope one change on disk (see PreferenceStore::Batch).
    class Batch : public PreferenceStore::Batch {
    public:
        Batch() : PreferenceStore::Batch(store()) {}
    };

    static PreferenceStore& store();
};

}  // namespace vantage
