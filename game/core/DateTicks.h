#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantage::game {

// Time stamps as kept in the preferences: a signed 64-bit decimal whose bit 63
// marks a local time and whose bits 0-61 count 100 ns ticks of universal time
// since 0001-01-01 00:00:00.
class DateTicks {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    // A moment and the local clock's offset from universal time at it.
    struct LocalTime {
        Instant instant;
        Ticks offset;
        // The local clock reading, in ticks since 0001-01-01.
        int64_t wallTicks() const;
    };

    static Instant now();
    static int64_t toBinary(Instant instant);
    static std::string toText(Instant instant);
    static std::string nowLocalTicks() { return toText(now()); }

    // Empty for a value that is no date (out of range, or not a decimal).
    static std::optional<LocalTime> fromBinary(int64_t binary);
    static std::optional<LocalTime> parse(std::string_view text);

    // Time passed since the stamp, measured on universal time so a change of
    // the clocks in between does not add or lose an hour. Negative when the
    // stamp lies ahead.
    static std::optional<Ticks> elapsed(std::string_view since, Instant now);
    static std::optional<double> elapsedSeconds(std::string_view since);

    // Local minus universal time at that instant, as the TZ setting has it.
    static Ticks localOffset(Instant instant);
    // "YYYY-MM-DD HH:MM:SS" on the local clock, for diagnostic lines.
    static std::string format(const LocalTime& time);
};

}  // namespace vantage::game
