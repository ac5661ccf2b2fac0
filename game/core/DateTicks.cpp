/*
 * Converts system-clock instants to signed 64-bit stamps and their decimal text, and back again.
 * Writing goes from toText to toBinary; reading goes from parse to fromBinary, which passes each
 * result through one range check before handing it out. Elapsed time subtracts universal instants,
 * so the local offset serves the wall-clock reading, the range check and stamps that carry no
 * zone.
 */
#include "game/core/DateTicks.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace vantage::game {
namespace {

using Ticks = DateTicks::Ticks;
using std::chrono::duration_cast;

// This is the sign bit, so each stamp toBinary writes is a negative decimal.
constexpr int64_t kLocalFlag = int64_t(uint64_t(1) << 63);
constexpr int64_t kUtcFlag = int64_t(1) << 62;
constexpr int64_t kTicksMask = (int64_t(1) << 62) - 1;
constexpr int64_t kTicksCeiling = int64_t(1) << 62;
constexpr int64_t kTicksPerDay = 864'000'000'000;
// 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

DateTicks::Instant fromTicks(int64_t ticks) {
    return DateTicks::Instant(Ticks(ticks - kUnixEpochTicks));
}

int64_t toTicks(DateTicks::Instant instant) {
    return instant.time_since_epoch().count() + kUnixEpochTicks;
}

std::optional<DateTicks::LocalTime> checked(DateTicks::LocalTime t) {
    // The local reading is what must fall in years 1 to 9999, so an instant just outside can pass
    // when its offset brings it inside.
    const int64_t wall = t.wallTicks();
    if (wall < 0 || wall > kMaxTicks) return std::nullopt;
    return t;
}

}  // namespace

int64_t DateTicks::LocalTime::wallTicks() const {
    return toTicks(instant) + offset.count();
}

DateTicks::Instant DateTicks::now() {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

int64_t DateTicks::toBinary(Instant instant) {
    int64_t ticks = toTicks(instant);
    // An instant before year 1 wraps to the top of the 62-bit range: -1 becomes 2^62 - 1, which
    // fromBinary turns back.
    if (ticks < 0) ticks += kTicksCeiling;
    return (ticks & kTicksMask) | kLocalFlag;
}

std::string DateTicks::toText(Instant instant) {
    return std::to_string(toBinary(instant));
}

std::optional<DateTicks::LocalTime> DateTicks::fromBinary(int64_t binary) {
    int64_t ticks = binary & kTicksMask;
    if (binary & kLocalFlag) {
        // The last day below 2^62 holds wrapped negatives. No real date reaches it, since
        // kMaxTicks is about 3.16e18 and 2^62 about 4.61e18.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        const Instant instant = fromTicks(ticks);
        return checked({instant, localOffset(instant)});
    }
    if (ticks > kMaxTicks) return std::nullopt;
    if (binary & kUtcFlag) {
        const Instant instant = fromTicks(ticks);
        return checked({instant, localOffset(instant)});
    }
    // No zone given: a local clock reading. The offset is looked up near the
    // instant it names, which is exact except inside a clock change.
    const Instant guess = fromTicks(ticks);
    // For a 12:00 reading at a steady two hours ahead, the guess is 12:00 universal, the lookup
    // happens at 10:00, and the instant becomes 10:00.
    const Ticks offset = localOffset(guess - localOffset(guess));
    return checked({guess - offset, offset});
}

std::optional<DateTicks::LocalTime> DateTicks::parse(std::string_view text) {
    int64_t binary = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    // The end test refuses trailing characters, so "12x" is no stamp although 12 was read.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return fromBinary(binary);
}

std::optional<DateTicks::Ticks> DateTicks::elapsed(std::string_view since, Instant now) {
    const auto then = parse(since);
    if (!then) return std::nullopt;
    return now - then->instant;
}

std::optional<double> DateTicks::elapsedSeconds(std::string_view since) {
    const auto ticks = elapsed(since, now());
    if (!ticks) return std::nullopt;
    return std::chrono::duration<double>(*ticks).count();
}

DateTicks::Ticks DateTicks::localOffset(Instant instant) {
    // Rounds down rather than toward zero, so half a second before 1970 gives -1, not 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const std::time_t t = std::time_t(seconds.time_since_epoch().count());
    tzset();  // picks up a changed TZ
    std::tm local{};
    if (!localtime_r(&t, &local)) return Ticks(0);
    return duration_cast<Ticks>(std::chrono::seconds(local.tm_gmtoff));
}

std::string DateTicks::format(const LocalTime& time) {
    using namespace std::chrono;
    // The offset is already added here, so the calendar split below must not apply a zone again.
    const auto wall = sys_time<Ticks>((time.instant + time.offset).time_since_epoch());
    const auto day = floor<days>(wall);
    const year_month_day ymd(day);
    const hh_mm_ss hms(floor<seconds>(wall - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return text;
}

}  // namespace vantage::game
