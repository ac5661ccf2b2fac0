/*
 * Compares the stable math functions with the standard library, measuring the gap in representable
 * floats. One test sweeps each one-argument function over a range, one walks a grid for atan2 and
 * pow, and one checks zeros, infinities, overflow and NaN; these allow a single step of
 * difference. The last test allows none: it compares results bit by bit with recorded values.
 */
#include "engine/core/StableMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace vantage {
namespace {

// Distance in representable floats; the reference is the double library
// function rounded once, which is within half a float step of the truth.
int64_t ulps(float a, float b) {
    // Float bits are sign and magnitude, so negative values count the wrong way round as integers.
    // Mirroring them gives one rising line: +0 and -0 both map to 0, the smallest positive float
    // to 1 and the smallest negative one to -1. The key is 64 bits wide because the gap between
    // two floats of opposite sign can exceed 32-bit range.
    auto key = [](float f) {
        const int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
    };
    return std::llabs(key(a) - key(b));
}

// One function under test with its reference and the range to sample, both ends included.
struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> reference;
    float lo, hi;
};

TEST(StableMathTest, AgreesWithTheLibraryToAFloatStepOverTheGameRanges) {
    const Sweep sweeps[] = {
        {"sin", stable::sin, [](double x) { return std::sin(x); }, -200.0f, 200.0f},
        {"cos", stable::cos, [](double x) { return std::cos(x); }, -200.0f, 200.0f},
        {"tan", stable::tan, [](double x) { return std::tan(x); }, -1.55f, 1.55f},
        {"atan", stable::atan, [](double x) { return std::atan(x); }, -1000.0f, 1000.0f},
        {"asin", stable::asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", stable::acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"exp", stable::exp, [](double x) { return std::exp(x); }, -80.0f, 80.0f},
        {"log", stable::log, [](double x) { return std::log(x); }, 1e-6f, 1e6f},
        {"exp2", stable::exp2, [](double x) { return std::exp2(x); }, -120.0f, 120.0f},
        {"log2", stable::log2, [](double x) { return std::log2(x); }, 1e-6f, 1e6f},
        {"tanh", stable::tanh, [](double x) { return std::tanh(x); }, -12.0f, 12.0f},
    };
    for (const Sweep& s : sweeps) {
        // Only the worst sample is kept, so a bad function reports one line with its place instead
        // of thousands.
        int64_t worst = 0;
        float at = 0.0f;
        constexpr int kSteps = 20000;
        for (int i = 0; i <= kSteps; ++i) {
            // 20001 evenly spaced points; for sin that is a step of 400 / 20000 = 0.02.
            const float x = s.lo + (s.hi - s.lo) * float(i) / kSteps;
            // A float widens to double exactly, so both sides see the same argument and only the
            // result is rounded.
            const float want = float(s.reference(x));
            const float got = s.ours(x);
            // Near a zero of the function compare absolutely: relative steps there are tiny.
            const int64_t d = std::fabs(want) < 1e-6f ? (std::fabs(got - want) < 1e-7f ? 0 : 99)
                                                      : ulps(got, want);
            // The absolute branch gives 0 or 99, and 99 is simply beyond the limit of 1, so a miss
            // near zero still fails.
            if (d > worst) {
                worst = d;
                at = x;
            }
        }
        EXPECT_LE(worst, 1) << s.name << " is " << worst << " steps off at " << at;
    }
}

TEST(StableMathTest, Atan2AndPowCoverEveryQuadrantAndBase) {
    // The steps pass over zero on both axes, y going from -0.19 to 0.18 and x from -0.08 to 0.33,
    // so this grid covers the open quadrants. Points on the axes are left to the edge cases.
    for (float y = -5.0f; y <= 5.0f; y += 0.37f)
        for (float x = -5.0f; x <= 5.0f; x += 0.41f)
            EXPECT_LE(ulps(stable::atan2(y, x), float(std::atan2(double(y), double(x)))), 1)
                << y << ", " << x;
    // Bases grow by a factor, which spreads 17 of them evenly in scale from 0.01 to about 48.7.
    // The exponents are multiples of 0.75 and exact in binary, and 0 is among them.
    for (float b = 0.01f; b < 50.0f; b *= 1.7f)
        for (float e = -6.0f; e <= 6.0f; e += 0.75f)
            EXPECT_LE(ulps(stable::pow(b, e), float(std::pow(double(b), double(e)))), 1)
                << b << " ^ " << e;
}

TEST(StableMathTest, EdgeValuesFollowTheLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    // Halving is exact in binary, so pi / 2 and pi / 4 below are as good as this constant.
    const float pi = 3.14159265f;
    struct Case {
        std::string what;
        float got, want;
    };
    // The sign of a zero matters as input: atan2 gives pi for +0 and -pi for -0 when x is
    // negative. e^200 is above the largest float and must become infinity, e^-200 is below the
    // smallest and must become 0. As expected results, +0 and -0 count as equal here, since ulps
    // puts them on the same key.
    const Case cases[] = {
        {"sin 0", stable::sin(0.0f), 0.0f},
        {"cos 0", stable::cos(0.0f), 1.0f},
        {"atan2(0, -1)", stable::atan2(0.0f, -1.0f), pi},
        {"atan2(-0, -1)", stable::atan2(-0.0f, -1.0f), -pi},
        {"atan2(1, 0)", stable::atan2(1.0f, 0.0f), pi / 2},
        {"atan2(0, 0)", stable::atan2(0.0f, 0.0f), 0.0f},
        {"atan2(inf, inf)", stable::atan2(inf, inf), pi / 4},
        {"atan inf", stable::atan(inf), pi / 2},
        {"asin 1", stable::asin(1.0f), pi / 2},
        {"acos -1", stable::acos(-1.0f), pi},
        {"acos 1", stable::acos(1.0f), 0.0f},
        {"pow 0^0", stable::pow(0.0f, 0.0f), 1.0f},
        {"pow 2^10", stable::pow(2.0f, 10.0f), 1024.0f},
        {"pow 0^-1", stable::pow(0.0f, -1.0f), inf},
        {"exp 0", stable::exp(0.0f), 1.0f},
        {"exp 200", stable::exp(200.0f), inf},
        {"exp -200", stable::exp(-200.0f), 0.0f},
        {"log 1", stable::log(1.0f), 0.0f},
        {"log 0", stable::log(0.0f), -inf},
        {"exp2 3", stable::exp2(3.0f), 8.0f},
        {"log2 8", stable::log2(8.0f), 3.0f},
        {"tanh 30", stable::tanh(30.0f), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_LE(ulps(c.got, c.want), 1) << c.what << ": " << c.got;
    // NaN has many bit patterns and no place on the ulps line, so these cases are asked with
    // isnan.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(stable::asin(1.5f)));
    EXPECT_TRUE(std::isnan(stable::log(-1.0f)));
    EXPECT_TRUE(std::isnan(stable::pow(-2.0f, 0.5f)));
    EXPECT_TRUE(std::isnan(stable::sin(inf)));
    // Angles past any integer (a scene file may hold one): a value, never a fault.
    for (float huge : {1.7e30f, -3e38f}) {
        // Just the bound is required, not closeness to the true sine. A NaN would fail as well,
        // because every ordered comparison with it is false.
        EXPECT_LE(std::fabs(stable::sin(huge)), 1.0f) << huge;
        EXPECT_LE(std::fabs(stable::cos(huge)), 1.0f) << huge;
    }
    EXPECT_TRUE(std::isnan(stable::cos(nan)));
    EXPECT_TRUE(std::isnan(stable::atan2(nan, 1.0f)));
}

// The same bits on every target: these were taken on x86-64 and must hold on
// arm64 (scripts/cross-arm64.sh runs this suite there). A change of the
// formulas, which would change every recorded replay, shows up here.
TEST(StableMathTest, GivesTheSameBitsOnEveryTarget) {
    // what repeats the call as text, so a failure names the expression whose bits moved.
    struct Golden {
        const char* what;
        float got;
        uint32_t bits;
    };
    const Golden golden[] = {
        {"stable::sin(0.7f)", stable::sin(0.7f), 0x3F24EB73u},
        {"stable::cos(123.456f)", stable::cos(123.456f), 0xBF183F1Bu},
        {"stable::sin(-3.3f)", stable::sin(-3.3f), 0x3E218813u},
        {"stable::tan(1.2f)", stable::tan(1.2f), 0x40249E23u},
        {"stable::atan2(0.3f, -2.7f)", stable::atan2(0.3f, -2.7f), 0x4041FAD9u},
        {"stable::atan2(-5.5f, 0.01f)", stable::atan2(-5.5f, 0.01f), 0xBFC8D447u},
        {"stable::asin(0.61f)", stable::asin(0.61f), 0x3F27F397u},
        {"stable::acos(-0.2f)", stable::acos(-0.2f), 0x3FE2D5F3u},
        {"stable::atan(17.5f)", stable::atan(17.5f), 0x3FC1C16Eu},
        {"stable::exp(3.7f)", stable::exp(3.7f), 0x4221CA0Bu},
        {"stable::log(0.0123f)", stable::log(0.0123f), 0xC08CBDB2u},
        {"stable::pow(1.7f, 2.2f)", stable::pow(1.7f, 2.2f), 0x404DAB1Eu},
        {"stable::pow(0.05f, -1.3f)", stable::pow(0.05f, -1.3f), 0x42448436u},
        {"stable::exp2(-7.25f)", stable::exp2(-7.25f), 0x3BD744FDu},
        {"stable::log2(1234.5f)", stable::log2(1234.5f), 0x412450BDu},
        {"stable::tanh(0.8f)", stable::tanh(0.8f), 0x3F29FE50u},
    };
    // Compared as integers: a change of one float step, which the tests above accept, fails here.
    for (const Golden& g : golden)
        EXPECT_EQ(std::bit_cast<uint32_t>(g.got), g.bits) << g.what;
}

}  // namespace
}  // namespace vantage
