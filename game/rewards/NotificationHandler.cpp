/*
 * On awake, drops the pending local notifications and queues the configured messages again. Texts
 * and delays in hours are parallel lists matched by index, and a stored position says where to
 * begin.
 */
#include "game/rewards/NotificationHandler.h"

#include <chrono>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Prefs.h"

namespace vantage::game {

Ref<NotificationHandler> NotificationHandler::Instance;

VANTAGE_REGISTER(NotificationHandler, [](auto& t) {
    t.field("Allnotificaiontexts", &NotificationHandler::Allnotificaiontexts);
    t.field("AllTimervalueinhrs", &NotificationHandler::AllTimervalueinhrs);
    t.field("Timervalueinhrs", &NotificationHandler::Timervalueinhrs);
})

void NotificationHandler::awake() {
    Instance = this;
    if (Prefs::getInt("Stopnotification") == 1) Prefs::setInt("Notificationtimerindex", 0);
    NotificationService& service = NotificationService::get();
    service.cancelAll();
    // Each message from the stored position on goes out with its own delay,
    // so the player hears from the game every three days, not once.
    Notificationindexvalue = Prefs::getInt("Notificationtimerindex", 0);
    // The shorter list sets the limit, so no text goes without a delay: ten texts against the
    // fourteen default delays end at index 9.
    const size_t count = std::min(Allnotificaiontexts.size(), AllTimervalueinhrs.size());
    // A negative position counts as 0. Delays run from this start, not from the previous message:
    // with the defaults, position 2 begins at 216 hours.
    for (size_t k = size_t(std::max(Notificationindexvalue, 0)); k < count; ++k) {
        Timervalueinhrs = AllTimervalueinhrs[k];
        content = Allnotificaiontexts[k];
        title = Application::displayName();
        service.schedule(Random::range(0, INT_MAX), std::chrono::hours(Timervalueinhrs), title,
                         " " + content);
    }
    Log::info("notifications scheduled: ", service.pending().size());
}

}  // namespace vantage::game
