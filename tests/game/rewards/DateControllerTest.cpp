/*
 * Checks when the daily gift and the offline earnings fall due, with a clock the test sets by hand
 * and stamps kept in an in-memory preference store. The fixture points the static
 * DateController::clock at its own `now`, so moving `now` is how time passes. Gift days follow the
 * local calendar, which is why the time zone is pinned, while hours away are plain elapsed time. A
 * controller writes its first stamps when a frame runs, not when it is created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/rewards/DateController.h"

namespace vantage::game {
namespace {

using Instant = DateTicks::Instant;
using Ticks = DateTicks::Ticks;
using Offer = DateController::Offer;

// Central Europe, with its clock changes: summer time from the last Sunday
// of March 02:00, back on the last Sunday of October 03:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Reads the arguments as UTC. The local clock is one hour ahead of it in winter and two in summer.
Instant utc(int y, unsigned m, unsigned d, int h, int min) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year{y}, month{m}, std::chrono::day{d}};
    return Instant(duration_cast<Ticks>((day + hours(h) + minutes(min)).time_since_epoch()));
}

class DateControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stays empty when TZ was not set, so that TearDown can tell restoring a value from
        // removing the variable.
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        setenv("TZ", kBerlin, 1);
        // The C library keeps the zone it has read, so it must be told to read TZ again after a
        // change.
        tzset();
        engine.services().provide<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
        DateController::clock = [this] { return now; };
    }
    void TearDown() override {
        // The clock is static and the lambda from SetUp holds this fixture, so it must be replaced
        // before the fixture is destroyed.
        DateController::clock = [] { return DateTicks::now(); };
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    DateController& controller() {
        return *GameObject::create("Dates")->addComponent<DateController>();
    }
    static std::string stamp(Instant t) { return DateTicks::toText(t); }

    Engine engine;
    Instant now = utc(2026, 6, 1, 10, 0);
    std::optional<std::string> savedTz;
};

TEST_F(DateControllerTest, FirstStartWritesBothStampsOnceAndAMissingStampIsNow) {
    auto& dates = controller();
    // No frame has run, so there is no stamp yet. A missing one counts as now and gives a
    // difference of zero.
    EXPECT_EQ(dates.GetTimeSpanDifference_DailyGift(), Ticks(0));
    engine.runFrames(1);
    EXPECT_EQ(Prefs::getString(DateController::kDailyKey), stamp(now));
    EXPECT_EQ(Prefs::getString(DateController::kOfflineKey), stamp(now));
    now += std::chrono::hours(2);
    // A second controller stands for a later start, which must leave the existing stamps alone.
    controller();
    engine.runFrames(1);
    EXPECT_EQ(Prefs::getString(DateController::kDailyKey), stamp(now - std::chrono::hours(2)));
    EXPECT_EQ(dates.GetTimeSpanDifference_OfflineEarnings(), std::chrono::hours(2));
}

TEST_F(DateControllerTest, ANewGiftDayIsALaterCalendarDayOnTheLocalClock) {
    struct Case {
        const char* name;
        Instant then, now;
        bool later;
    } cases[] = {
        // 22:59 UTC is 00:59 CEST in summer: across local midnight.
        {"across midnight", utc(2026, 6, 1, 21, 50), utc(2026, 6, 1, 22, 10), true},
        {"same day, hours apart", utc(2026, 6, 1, 22, 10), utc(2026, 6, 2, 21, 50), false},
        {"a week on", utc(2026, 6, 1, 10, 0), utc(2026, 6, 8, 9, 0), true},
        // 29 March 2026: 01:30 CET, then 03:30 CEST an hour later: one day.
        {"spring clock change", utc(2026, 3, 29, 0, 30), utc(2026, 3, 29, 1, 30), false},
        // 25 October 2026: 02:30 CEST, then 02:10 CET forty minutes later.
        {"autumn clock change", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 10), false},
        {"autumn, then midnight", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 23, 5), true},
        {"clock set back", utc(2026, 6, 3, 10, 0), utc(2026, 6, 1, 10, 0), false},
    };
    // Only the local date counts. 21:50 to 22:10 UTC in June is 23:50 to 00:10, a new day after 20
    // minutes, while 22:10 to 21:50 the next day is 00:10 to 23:50 on one date.
    for (const Case& c : cases)
        EXPECT_EQ(DateController::IsLaterDay(stamp(c.then), c.now), c.later) << c.name;
    // A stamp that cannot be read counts as an earlier day, so a damaged one does not block the
    // gift.
    EXPECT_TRUE(DateController::IsLaterDay("not a date", now));
}

TEST_F(DateControllerTest, HoursAwayAreUniversalHours) {
    struct Case {
        const char* name;
        Instant then, now;
        double hours;
    } cases[] = {
        {"plain", utc(2026, 6, 1, 8, 0), utc(2026, 6, 1, 12, 30), 4.5},
        // 00:30 CET to 04:30 CEST is three hours, not four.
        {"spring clock change", utc(2026, 3, 28, 23, 30), utc(2026, 3, 29, 2, 30), 3.0},
        // 02:30 CEST to 02:30 CET is one hour, not none.
        {"autumn clock change", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 30), 1.0},
        {"clock set back", utc(2026, 6, 1, 12, 0), utc(2026, 6, 1, 8, 0), 0.0},
    };
    // A clock set back by four hours gives 0, not -4.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DateController::HoursAway(stamp(c.then), c.now), c.hours) << c.name;
}

TEST_F(DateControllerTest, AMenuArrivalBringsAtMostOneOffer) {
    auto& dates = controller();
    engine.runFrames(1);  // first start: both stamped at 10:00
    struct Step {
        const char* name;
        int minutesOn;
        bool firstOfRun;
        Offer offer;
        double hours;
    } steps[] = {
        {"same day, just started", 30, true, Offer::None, 0},
        {"back from a level", 90, false, Offer::None, 0},
        {"next run, 2.5 h away", 150, true, Offer::OfflineEarnings, 2.5},
        {"next run, 40 min away", 40, true, Offer::None, 0},
        // Next morning: the daily gift, and the offline earnings wait.
        {"next day", 20 * 60, true, Offer::DailyGift, 0},
        {"later that day", 60, false, Offer::None, 0},
    };
    for (const Step& s : steps) {
        // The minutes count from the previous step, so the arrivals come at 10:30, 12:00, 14:30
        // and 15:10, then at 11:10 and 12:10 the next day.
        now += std::chrono::minutes(s.minutesOn);
        const auto arrival = dates.MenuArrival(s.firstOfRun);
        EXPECT_EQ(arrival.offer, s.offer) << s.name;
        // The 2.5 hours at 14:30 run from the arrival at 12:00, not from the first stamp at 10:00,
        // which would give 4.5. An arrival without an offer can therefore move the stamp as well.
        EXPECT_DOUBLE_EQ(arrival.hours, s.hours) << s.name;
        // MenuArrival only reports the offer. Taking it is a separate call that sets the stamp,
        // made here as the menu would.
        if (arrival.offer == Offer::OfflineEarnings) dates.SetOfflineEarningLastTime();
        if (arrival.offer == Offer::DailyGift) dates.SetDailyGiftLastTime();
    }
}

TEST_F(DateControllerTest, AClockSetBackPaysNothingAndDoesNotLockTheGift) {
    auto& dates = controller();
    // Stamped while the clock ran three days ahead.
    now = utc(2026, 6, 4, 10, 0);
    dates.SetDailyGiftLastTime();
    dates.SetOfflineEarningLastTime();
    now = utc(2026, 6, 1, 10, 0);
    // Both stamps lie three days ahead. This arrival offers nothing but brings them back to the
    // present, which the next two checks depend on.
    EXPECT_EQ(dates.MenuArrival(true).offer, Offer::None);
    now = utc(2026, 6, 1, 14, 0);
    // Four hours after the corrected stamp. Measured from 4 June, the time away would still be
    // zero.
    EXPECT_EQ(dates.MenuArrival(true).offer, Offer::OfflineEarnings);
    now = utc(2026, 6, 2, 8, 0);
    // The gift does not need the first arrival of a run, unlike the offline earnings.
    EXPECT_EQ(dates.MenuArrival(false).offer, Offer::DailyGift);
}

}  // namespace
}  // namespace vantage::game
