/*
 * Gives callers the engine's preference store, or one in memory when there is no engine or no
 * store.
 */
#include "engine/platform/Prefs.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace vantage {
namespace {

void warnMemoryOnly() {
    Log::error("preferences: no store provided, using memory; nothing will be saved");
}

}  // namespace

PreferenceStore& Prefs::store() {
    if (!Engine::exists()) {
        static MemoryPreferenceStore detached;
        // A static initialiser runs once, so repeated calls warn only once.
        static const bool warned = (warnMemoryOnly(), true);
        (void)warned;
        return detached;
    }
    Services& services = Engine::current().services();
    if (PreferenceStore* found = services.find<PreferenceStore>()) return *found;
    warnMemoryOnly();
    auto fallback = std::make_shared<MemoryPreferenceStore>();
    PreferenceStore& ref = *fallback;
    // Later calls find this fallback in the services, so values written to it can be read back.
    services.provide<PreferenceStore>(std::move(fallback));
    return ref;
}

}  // namespace vantage
