/*
 * Draws pseudo-random numbers from one file-wide state that each draw advances, so the order of
 * calls decides the results. A non-empty integer range and a float draw each cost one step of
 * next(), while an empty integer range costs none. There is no locking, so concurrent callers
 * would race.
 */
#include "engine/core/Random.h"

namespace vantage {
namespace {
uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(uint64_t s) {
    const uint64_t a = splitmix(s), b = splitmix(s);
    gState[0] = uint32_t(a);
    gState[1] = uint32_t(a >> 32);
    gState[2] = uint32_t(b);
    // Forcing the low bit keeps the state from being all zero, whatever the seed.
    gState[3] = uint32_t(b >> 32) | 1u;
}

uint32_t Random::next() {
    const uint32_t result = rotl(gState[1] * 5, 7) * 9;
    const uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = rotl(gState[3], 11);
    return result;
}

Random::State Random::state() {
    return {gState[0], gState[1], gState[2], gState[3]};
}

bool Random::setState(const State& s) {
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
    for (size_t i = 0; i < 4; ++i)
        gState[i] = s[i];
    return true;
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Widening first keeps the subtraction from overflowing. With lo 0, hiExclusive 6 and a draw
    // of 0x80000000, r is 3.
    const uint64_t span = uint64_t(int64_t(hiExclusive) - int64_t(lo));
    // Multiply-shift keeps the draw unbiased enough for game use without loops.
    const uint64_t r = (uint64_t(next()) * span) >> 32;
    return int(int64_t(lo) + int64_t(r));
}

float Random::value() {
    // 24 bits fit a float exactly, and dividing by the largest such value makes 1.0 reachable.
    return float(next() >> 8) / float(0xFFFFFF);
}

float Random::range(float lo, float hiInclusive) {
    return lo + (hiInclusive - lo) * value();
}

}  // namespace vantage
