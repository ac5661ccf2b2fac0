#pragma once
#include <array>
#include <cstdint>

namespace vantage {

// The run's one seeded generator (xoshiro128**), identical on every platform.
class Random {
public:
    static void seed(uint64_t s);
    // Integer in [lo, hiExclusive); returns lo when the range is empty.
    static int range(int lo, int hiExclusive);
    // Float in [lo, hiInclusive].
    static float range(float lo, float hiInclusive);
    // Float in [0, 1].
    static float value();
    static uint32_t next();

    // The generator's whole state, to continue a recorded run exactly.
    using State = std::array<uint32_t, 4>;
    static State state();
    // An all-zero state would only ever draw zeros; it is refused.
    static bool setState(const State& s);
};

}  // namespace vantage
