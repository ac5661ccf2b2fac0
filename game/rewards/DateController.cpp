/*
 * Chooses the pop-up for a menu arrival from two time stamps kept as text in Prefs. start() writes
 * both stamps when there are none, then Arrive() waits for the consent answer, tries the welcome
 * gift and otherwise opens what MenuArrival() returns. Stamps and spans take the present moment
 * from clock; spans compare instants, while the daily gift goes by local calendar days.
 */
#include "game/rewards/DateController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/ads/GDPRAndATT.h"
#include "game/rewards/DailyGiftPage.h"
#include "game/rewards/OfflineEarningsPage.h"
#include "game/rewards/WelcomeGiftPage.h"

namespace vantage::game {

Ref<DateController> DateController::Instance;
std::function<DateTicks::Instant()> DateController::clock = [] { return DateTicks::now(); };
int DateController::arrivalsThisRun = 0;

namespace {

// 86,400 seconds of 10,000,000 ticks each.
constexpr int64_t kTicksPerDay = 864'000'000'000;

// Days since 0001-01-01 on the local clock at that moment.
int64_t localDay(const DateTicks::LocalTime& t) {
    return t.wallTicks() / kTicksPerDay;
}

}  // namespace

VANTAGE_REGISTER(DateController, [](auto& t) {
    t.field("openOnArrival", &DateController::openOnArrival);
    t.op("SetDailyGiftLastTime", &DateController::SetDailyGiftLastTime);
    t.op("SetOfflineEarningLastTime", &DateController::SetOfflineEarningLastTime);
})

void DateController::awake() {
    Instance = this;
}

void DateController::start() {
    if (Prefs::hasKey(kOfflineKey)) {
        Log::info("---------------- Timings already saved");
    } else {
        Log::info("------------------- Saving timings for the first time");
        const Prefs::Batch first;
        const std::string now = text(clock());
        Prefs::setString(kOfflineKey, now);
        // The daily stamp starts at the first launch, so the first daily gift comes on the next
        // calendar day.
        Prefs::setString(kDailyKey, now);
    }
    if (openOnArrival) startRoutine(Arrive());
}

Routine DateController::Arrive() {
    // Counted before the waits, so an arrival that ends with the welcome gift still uses up the
    // first one of the run.
    const bool firstOfRun = arrivalsThisRun++ == 0;
    // The welcome gift waits for the consent question to be answered (or for
    // a while, should the question never come); the menu settles meanwhile.
    const double until = Time::unscaledTime() + 10;
    co_await waitUntil([until] {
        const bool asked = !GDPRAndATT::instance || GDPRAndATT::instance->consentComplete ||
                           Prefs::hasKey(GDPRAndATT::kConsentKey);
        return asked || Time::unscaledTime() >= until;
    });
    co_await waitRealSeconds(0.5f);
    // When the welcome gift opens, MenuArrival() is skipped and neither stamp is touched by this
    // arrival.
    if (WelcomeGiftPage* welcome = WelcomeGiftPage::instance.get())
        if (welcome->OpenOnFirstRun()) co_return;
    const Arrival arrival = MenuArrival(firstOfRun);
    if (arrival.offer == Offer::DailyGift) {
        if (DailyGiftPage* page = DailyGiftPage::Instance.get()) page->Open();
    } else if (arrival.offer == Offer::OfflineEarnings) {
        if (OfflineEarningsPage* page = OfflineEarningsPage::Instance.get())
            page->Open(arrival.hours);
    }
}

void DateController::StoreNow(const char* key) {
    Prefs::setString(key, text(clock()));
}

std::string DateController::text(Instant instant) {
    return DateTicks::toText(instant);
}

void DateController::SetDailyGiftLastTime() {
    Prefs::setString(kDailyKey, text(clock()));
}

void DateController::SetOfflineEarningLastTime() {
    Prefs::setString(kOfflineKey, text(clock()));
}

DateController::Ticks DateController::span(const char* key, Instant now) {
    const std::string stored = Prefs::getString(key, text(now));
    const auto then = DateTicks::parse(stored);
    if (!then) {
        Log::error("DateController: ", key, " holds no date (\"", stored.substr(0, 40),
                   "\"); counted as now");
        return Ticks(0);
    }
    // Negative when the stamp lies ahead of now; unlike HoursAway(), this does not cut it off at
    // zero.
    const Ticks diff = now - then->instant;
    const double seconds = std::chrono::duration<double>(diff).count();
    Log::info(key, ": then ", DateTicks::format(*then), ", now ",
              DateTicks::format({now, DateTicks::localOffset(now)}), ", ", seconds, " s, ",
              seconds / 60, " min, ", seconds / 3600, " h");
    return diff;
}

DateController::Ticks DateController::GetTimeSpanDifference_DailyGift() {
    return span(kDailyKey, clock());
}

DateController::Ticks DateController::GetTimeSpanDifference_OfflineEarnings() {
    return span(kOfflineKey, clock());
}

bool DateController::IsLaterDay(const std::string& stamp, Instant now) {
    const auto then = DateTicks::parse(stamp);
    if (!then) return true;  // a damaged stamp must not lock the gift for good
    if (then->instant > now) return false;
    // Calendar days count, not 24 hours: a stamp at 23:50 is a day old at 00:10, while one from
    // 00:10 is not at 23:50. The stamp's day uses the offset stored with it, today's the offset in
    // force now.
    return localDay({now, DateTicks::localOffset(now)}) > localDay(*then);
}

double DateController::HoursAway(const std::string& stamp, Instant now) {
    const auto elapsed = DateTicks::elapsed(stamp, now);
    // An unreadable stamp or one ahead of now counts as no time away.
    if (!elapsed || elapsed->count() <= 0) return 0;
    return std::chrono::duration<double, std::ratio<3600>>(*elapsed).count();
}

DateController::Arrival DateController::MenuArrival(bool firstOfRun) {
    // Read once, so both stamps are judged and rewritten by the same moment.
    const Instant now = clock();
    const std::string nowText = text(now);
    const Prefs::Batch batch;
    // A stamp ahead of now means the clock went back: nothing is paid for
    // that, and the stamp comes back to now so tomorrow pays as usual.
    for (const char* key : {kDailyKey, kOfflineKey}) {
        const auto then = DateTicks::parse(Prefs::getString(key, nowText));
        if (then && then->instant > now) {
            Log::info("DateController: ", key, " lies ahead of the clock; reset to now");
            Prefs::setString(key, nowText);
        }
    }
    Arrival arrival;
    // A missing stamp reads as now and brings no gift. The daily stamp is not renewed here;
    // DailyGiftPage::Open() does that.
    if (IsLaterDay(Prefs::getString(kDailyKey, nowText), now)) {
        arrival.offer = Offer::DailyGift;
    } else if (firstOfRun) {
        const double hours = HoursAway(Prefs::getString(kOfflineKey, nowText), now);
        // An absence of 59 minutes brings nothing, and 90 minutes gives 1.5 hours.
        if (hours >= 1.0) arrival = {Offer::OfflineEarnings, hours};
    }
    // Moving the stamp also drops the time away: short absences do not add up, and hours passed
    // over for the daily gift are not offered later. When the offline page is due, the stamp stays
    // as it is.
    if (arrival.offer != Offer::OfflineEarnings) Prefs::setString(kOfflineKey, nowText);
    return arrival;
}

}  // namespace vantage::game
