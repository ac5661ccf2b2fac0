/*
 * Checks how DateTicks turns an instant into decimal text and back under several time zones.
 * Instants count ticks of 100 ns from the Unix epoch, while the text holds a count from year 1
 * with bit 63 set, printed as a signed 64-bit number. The zone comes from the TZ variable, which
 * belongs to the whole process, so the fixture saves it and restores it after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "game/core/DateTicks.h"

namespace vantage::game {
namespace {

using Ticks = DateTicks::Ticks;
using Instant = DateTicks::Instant;
using namespace std::chrono_literals;

constexpr int64_t kTicksPerSecond = 10'000'000;

Instant unixSeconds(int64_t s, int64_t extraTicks = 0) {
    return Instant(Ticks(s * kTicksPerSecond + extraTicks));
}

class DateTicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved = tz;
    }
    void TearDown() override {
        // A TZ that was not set is removed again, because an empty TZ is not the same as none. The
        // tzset call afterwards makes the C library read the variable anew.
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // POSIX zone strings count hours west of Greenwich, so the sign looks reversed: JST-9 is nine
    // hours ahead of UTC.
    static void zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    std::optional<std::string> saved;
};

TEST_F(DateTicksTest, AKnownInstantHasTheSameTextInEveryZone) {
    // 2024-01-01 00:00:00 UTC: 638396640000000000 ticks, with bit 63 set.
    for (const char* tz : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        zone(tz);
        // Setting bit 63 and reading the result as signed takes off 2^63: 638396640000000000 -
        // 9223372036854775808 = -8584975396854775808.
        EXPECT_EQ(DateTicks::toText(unixSeconds(1704067200)), "-8584975396854775808") << tz;
    }
}

TEST_F(DateTicksTest, RoundTripKeepsTheInstantAndReadsTheLocalClock) {
    struct Case {
        const char* tz;
        int64_t offsetMinutes;
        const char* wall;
    };
    const Case cases[] = {
        {"UTC0", 0, "2024-07-01 12:00:00"},
        {"JST-9", 540, "2024-07-01 21:00:00"},
        {"EST5EDT,M3.2.0,M11.1.0", -240, "2024-07-01 08:00:00"},  // summer time
        {"NPT-5:45", 345, "2024-07-01 17:45:00"},
        {"<-03>3", -180, "2024-07-01 09:00:00"},
    };
    const Instant instant = unixSeconds(1719835200, 1234567);  // 2024-07-01 12:00:00.1234567Z
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        zone(c.tz);
        const auto back = DateTicks::parse(DateTicks::toText(instant));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->instant, instant);
        EXPECT_EQ(back->offset, std::chrono::minutes(c.offsetMinutes));
        EXPECT_EQ(DateTicks::format(*back), c.wall);

        const Instant now = DateTicks::now();
        const auto nowBack = DateTicks::parse(DateTicks::toText(now));
        ASSERT_TRUE(nowBack);
        EXPECT_EQ(nowBack->instant, now);
    }
}

TEST_F(DateTicksTest, NegativeCountsWrapBelowTwoToTheSixtySecond) {
    // 0001-01-01 05:00 on a clock nine hours ahead is four hours before tick 0.
    zone("JST-9");
    // Four hours are 144000000000 ticks. The negative count is kept as 2^62 minus that,
    // 4611685874427387904, and bit 63 then takes off 2^63, which gives the text expected below.
    const Instant early = unixSeconds(0) - Ticks(621'355'968'000'000'000) - 4h;
    const std::string text = DateTicks::toText(early);
    EXPECT_EQ(text, "-4611686162427387904");  // (2^62 - 4 h) with bit 63
    const auto back = DateTicks::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->instant, early);
    // Wall time is the instant plus the offset, -4 h + 9 h = 5 h, so it is positive although the
    // instant lies before tick 0.
    EXPECT_EQ(back->wallTicks(), int64_t(5) * 3600 * kTicksPerSecond);
    EXPECT_EQ(DateTicks::format(*back), "0001-01-01 05:00:00");
}

TEST_F(DateTicksTest, ElapsedTimeIsRealTimeAcrossAClockChange) {
    zone("EST5EDT,M3.2.0,M11.1.0");
    // 2024-03-10 01:00 EST to 04:00 EDT: the clock shows three hours, two passed.
    const Instant before = unixSeconds(1710050400);
    const Instant after = unixSeconds(1710057600);
    const auto stamp = DateTicks::toText(before);
    EXPECT_EQ(DateTicks::format(*DateTicks::parse(stamp)), "2024-03-10 01:00:00");
    EXPECT_EQ(DateTicks::elapsed(stamp, after), Ticks(2h));
    // A stamp later than the given time yields a negative span; it is not cut off at zero.
    EXPECT_EQ(DateTicks::elapsed(DateTicks::toText(after), before), -Ticks(2h));

    const auto fresh = DateTicks::elapsedSeconds(DateTicks::nowLocalTicks());
    ASSERT_TRUE(fresh);
    EXPECT_GE(*fresh, 0.0);
    // A mix-up of zones would be off by far more than 60 seconds, so the limit still catches it
    // and leaves room for a slow machine.
    EXPECT_LT(*fresh, 60.0);
}

TEST_F(DateTicksTest, TextThatIsNoDateIsRefused) {
    // The leading space and the plus sign are refused although strtoll would accept both.
    // -9223372036854775809 is one below the smallest 64-bit value.
    for (const char* bad :
         {"", "-", " -8584975396854775808", "+12", "12a", "0x10", "1.5", "99999999999999999999",
          "-9223372036854775809", "4611686018427387903"})  // beyond year 9999, no zone
        EXPECT_FALSE(DateTicks::parse(bad)) << '"' << bad << '"';
    EXPECT_FALSE(DateTicks::elapsed("junk", DateTicks::now()));
    EXPECT_FALSE(DateTicks::elapsedSeconds("junk"));
}

}  // namespace
}  // namespace vantage::game
