#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/DateTicks.h"

namespace vantage::game {

// Keeps the time stamps of the daily gift and the offline earnings and says
// which of the two pop-ups a menu arrival brings. Every span is measured on
// universal time, so a change of the clocks neither adds nor takes an hour; a
// clock set back pays nothing and does not push the next gift into the future.
class DateController : public Component {
    VANTAGE_COMPONENT(DateController)
public:
    using Ticks = DateTicks::Ticks;
    using Instant = DateTicks::Instant;

    static Ref<DateController> Instance;
    // The moment "now" means; tests set it.
    static std::function<Instant()> clock;

    static constexpr const char* kDailyKey = "DailyGiftLastTime";
    static constexpr const char* kOfflineKey = "OfflineEarningsLastTime";

    // In the menu scene: each arrival opens the welcome gift (first run, once
    // consent is answered), the daily gift or the offline earnings.
    bool openOnArrival = false;
    // Arrivals in this run so far; the first may bring the offline earnings.
    static int arrivalsThisRun;

    void awake() override;
    void start() override;

    void SetDailyGiftLastTime();
    void SetOfflineEarningLastTime();
    // now - stored moment; a missing or unreadable stamp counts as now.
    Ticks GetTimeSpanDifference_DailyGift();
    Ticks GetTimeSpanDifference_OfflineEarnings();

    // What a menu arrival opens: at most one of the two.
    enum class Offer { None, DailyGift, OfflineEarnings };
    struct Arrival {
        Offer offer = Offer::None;
        double hours = 0;  // hours away, for the offline page
    };
    // The first arrival of a run may bring the offline earnings; any arrival
    // on a later calendar day (local time) than the last daily gift brings the
    // gift instead. Stamps that lie ahead of now (a clock set back) are moved
    // back to now. Writes the offline stamp whenever that page does not open:
    // the player is here, not away.
    Arrival MenuArrival(bool firstOfRun);

    static void StoreNow(const char* key);

    // Pure rules, for the above and its tests.
    static bool IsLaterDay(const std::string& stamp, Instant now);
    static double HoursAway(const std::string& stamp, Instant now);

private:
    Routine Arrive();
    static Ticks span(const char* key, Instant now);
    static std::string text(Instant instant);
};

}  // namespace vantage::game
