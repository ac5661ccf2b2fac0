// The notification schedule file of the data folder. Whatever it holds, the
// reader either refuses it or hands back entries within the caps, and writing
// them back reads the same.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantage;
    static bool quiet = [] {
        Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = NotificationSchedule::parse(text, NotificationSchedule::kFileName);
    if (!parsed) return 0;
    if (parsed->size() > NotificationSchedule::kMaxEntries) __builtin_trap();
    const auto again =
        NotificationSchedule::parse(NotificationSchedule::serialise(*parsed), "again");
    if (!again || *again != *parsed) __builtin_trap();
    return 0;
}
