/*
 * Computes elementary functions from basic double arithmetic and short series, then rounds to
 * float. The public functions settle NaN, infinities and domain edges first, so the double helpers
 * see arguments they can handle. Each helper shrinks its argument to a narrow range, sums a fixed
 * number of terms there and undoes the reduction. Changing a constant, a term count or the order
 * of operations can change result bits.
 */
#include "engine/core/StableMath.h"

#include <cmath>
#include <limits>

namespace vantage::stable {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// pi/2 split so that k * kHalfPiHi is exact for the k a float argument gives.
constexpr double kHalfPiHi = 1.5707963267341256;
constexpr double kHalfPiLo = 6.077100506506192e-11;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn2Hi = 0.6931471803691238;
constexpr double kLn2Lo = 1.9082149292705877e-10;

// Taylor series on |r| <= pi/4; the last term is below 1e-17.
double sinPoly(double r) {
    const double r2 = r * r;
    double t = 1.0 / 6227020800.0;  // 1/13!
    t = t * r2 - 1.0 / 39916800.0;  // 1/11!
    t = t * r2 + 1.0 / 362880.0;    // 1/9!
    t = t * r2 - 1.0 / 5040.0;      // 1/7!
    t = t * r2 + 1.0 / 120.0;       // 1/5!
    t = t * r2 - 1.0 / 6.0;         // 1/3!
    return r + r * r2 * t;
}

double cosPoly(double r) {
    const double r2 = r * r;
    double t = 1.0 / 87178291200.0;  // 1/14!
    t = t * r2 - 1.0 / 479001600.0;  // 1/12!
    t = t * r2 + 1.0 / 3628800.0;    // 1/10!
    t = t * r2 - 1.0 / 40320.0;      // 1/8!
    t = t * r2 + 1.0 / 720.0;        // 1/6!
    t = t * r2 - 1.0 / 24.0;         // 1/4!
    t = t * r2 + 0.5;                // 1/2!
    return 1.0 - r2 * t;
}

// x = k * pi/2 + r, |r| <= pi/4.
double reduce(double x, long long& k) {
    k = 0;
    if (!std::isfinite(x)) return x - x;  // NaN, as the library gives
    // Far past any angle the game turns through (a scene file may hold one):
    // fold it into one turn first, exactly, so the series stays finite.
    if (std::fabs(x) > 1e6) x = std::fmod(x, 2.0 * kPi);
    // For x = 2, x / kHalfPi is 1.273, so q is 1 and r is 0.4292.
    const double q = std::nearbyint(x / kHalfPi);
    // Only the quadrant matters; q itself may be past any integer type.
    k = (long long)std::fmod(q, 4.0);
    // Taking off the large part first and the tiny remainder second keeps low bits of r that one
    // rounded pi/2 would lose.
    return (x - q * kHalfPiHi) - q * kHalfPiLo;
}

void sinCosD(double x, double& s, double& c) {
    long long k = 0;
    const double r = reduce(x, k);
    const double ps = sinPoly(r), pc = cosPoly(r);
    // The quadrant picks which series serves as sine and with what sign. With x = 2, k is 1, so s
    // = cos(0.4292) = 0.9093 and c = -sin(0.4292) = -0.4161. A negative k works too: -1 & 3 is 3,
    // the default case.
    switch (k & 3) {
        case 0:
            s = ps;
            c = pc;
            break;
        case 1:
            s = pc;
            c = -ps;
            break;
        case 2:
            s = -ps;
            c = -pc;
            break;
        default:
            s = -pc;
            c = ps;
            break;
    }
}

// atan on [0, tan(pi/12)]: odd series, 0.268^2 per term.
double atanSmall(double x) {
    const double x2 = x * x;
    double t = 0.0;
    // Runs from the highest power down, with 1/n positive for n = 5, 9, 13 and negative for n = 3,
    // 7, 11.
    for (int n = 27; n >= 3; n -= 2)
        t = (n % 4 == 1 ? 1.0 : -1.0) / n + x2 * t;
    return x + x * x2 * t;
}

// Folds the argument twice and undoes the folds in reverse order. For x = 2, a becomes 0.5, then
// -0.0600, so r is 0.5236 - 0.0599 = 0.4636 and the result pi/2 - r = 1.1071. The second fold can
// give a negative a, which the odd series takes as it is.
double atanD(double x) {
    const bool negative = x < 0;
    double a = negative ? -x : x;
    double base = 0.0;
    bool inverted = false;
    if (a > 1.0) {
        a = 1.0 / a;
        inverted = true;
    }
    // atan(a) = pi/6 + atan((a*sqrt3 - 1) / (a + sqrt3)) brings a below tan(pi/12).
    constexpr double kTan15 = 0.2679491924311227;
    constexpr double kSqrt3 = 1.7320508075688772;
    if (a > kTan15) {
        a = (a * kSqrt3 - 1.0) / (a + kSqrt3);
        base = kPi / 6.0;
    }
    double r = base + atanSmall(a);
    if (inverted) r = kHalfPi - r;
    return negative ? -r : r;
}

// Writes x as q * ln2 + r, so e^x is e^r * 2^q. For x = 1, q is 1, r is 0.3069, the series gives
// 1.3591 and ldexp doubles it to 2.7183. Callers bound x first, which keeps q within int.
double expD(double x) {
    const double q = std::nearbyint(x / kLn2);
    const double r = (x - q * kLn2Hi) - q * kLn2Lo;  // |r| <= ln2/2
    double t = 1.0;
    for (int n = 14; n >= 1; --n)
        t = 1.0 + t * r / n;
    return std::ldexp(t, int(q));
}

// Needs a finite x above zero. For x = 10, frexp gives 0.625 and e = 4, adjusted to 1.25 and 3;
// then s is 0.1111 and the sum 0.2231 + 3 * 0.6931 = 2.3026.
double logD(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    // Centres m around 1, so x = 1 becomes m = 1, e = 0 and its log is exactly 0.
    if (m < 0.7071067811865476) {
        m *= 2.0;
        --e;
    }
    // log(m) = 2 atanh(s), s = (m-1)/(m+1), |s| <= 0.1716.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double t = 0.0;
    for (int n = 23; n >= 3; n -= 2)
        t = 1.0 / n + s2 * t;
    return 2.0 * (s + s * s2 * t) + e * kLn2;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

float sin(float x) {
    if (!std::isfinite(x)) return kNaN;
    double s, c;
    sinCosD(x, s, c);
    return float(s);
}

float cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    double s, c;
    sinCosD(x, s, c);
    return float(c);
}

void sinCos(float x, float& s, float& c) {
    if (!std::isfinite(x)) {
        s = c = kNaN;
        return;
    }
    double sd, cd;
    sinCosD(x, sd, cd);
    s = float(sd);
    c = float(cd);
}

float tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    double s, c;
    sinCosD(x, s, c);
    return float(s / c);
}

float atan(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return float(x > 0 ? kHalfPi : -kHalfPi);
    return float(atanD(x));
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool yNeg = std::signbit(y);
    if (y == 0.0f) {
        // The sign bit is read instead of comparing with zero, so a negative zero x counts as
        // pointing left.
        if (std::signbit(x)) return float(yNeg ? -kPi : kPi);
        return y;  // keeps the sign of zero
    }
    if (x == 0.0f) return float(yNeg ? -kHalfPi : kHalfPi);
    if (std::isinf(x) || std::isinf(y)) {
        // Only the directions matter at infinity.
        const double ax = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
        const double ay = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
        if (ax == 0.0) return float(ay * kHalfPi);
        if (ay == 0.0) return x > 0 ? (yNeg ? -0.0f : 0.0f) : float(yNeg ? -kPi : kPi);
        return float(ay * (ax > 0 ? kPi / 4 : 3 * kPi / 4));
    }
    const double yd = y, xd = x;
    double r;
    // Dividing the smaller magnitude by the larger keeps the ratio within -1 to 1. For y = 1, x =
    // -2 this gives -0.4636 + pi = 2.6779; for y = 2, x = 1 the other branch gives pi/2 - 0.4636 =
    // 1.1071.
    if (std::fabs(xd) >= std::fabs(yd)) {
        r = atanD(yd / xd);
        if (xd < 0) r += yNeg ? -kPi : kPi;
    } else {
        r = (yNeg ? -kHalfPi : kHalfPi) - atanD(xd / yd);
    }
    return float(r);
}

float asin(float x) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught as
    // well.
    if (!(x >= -1.0f && x <= 1.0f)) return kNaN;
    const double xd = x;
    // At both ends the square root is zero, so they are answered without the division.
    return float(xd == 1.0    ? kHalfPi
                 : xd == -1.0 ? -kHalfPi
                              : atanD(xd / std::sqrt((1.0 - xd) * (1.0 + xd))));
}

float acos(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return kNaN;
    const double xd = x;
    if (xd == -1.0) return float(kPi);
    // Half-angle form: for x = 0.5 the root is 0.5774, its atan pi/6 and the result pi/3. Only x =
    // -1 would divide by zero, hence the test above.
    return float(2.0 * atanD(std::sqrt((1.0 - xd) / (1.0 + xd))));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    // The largest float is about e^88.7, and below e^-104 even the smallest subnormal rounds to
    // zero. Infinite arguments end here too.
    if (x > 89.0f) return kInf;
    if (x < -104.0f) return 0.0f;
    return float(expD(x));
}

float log(float x) {
    if (std::isnan(x) || x < 0.0f) return kNaN;
    if (x == 0.0f) return -kInf;
    if (std::isinf(x)) return kInf;
    return float(logD(x));
}

float exp2(float x) {
    if (std::isnan(x)) return x;
    if (x > 128.0f) return kInf;
    if (x < -150.0f) return 0.0f;
    // Splitting off the whole part makes whole powers exact: for 3 the fraction is 0, expD gives 1
    // and ldexp gives 8. For -1.5, whole is -2 and the fraction 0.5, giving 1.4142 / 4 = 0.3536.
    const double whole = std::floor(double(x));
    return float(std::ldexp(expD((double(x) - whole) * kLn2), int(whole)));
}

float log2(float x) {
    if (std::isnan(x) || x < 0.0f) return kNaN;
    if (x == 0.0f) return -kInf;
    if (std::isinf(x)) return kInf;
    return float(logD(x) / kLn2);
}

float pow(float x, float y) {
    // Tested before NaN, so even a NaN base gives 1 here.
    if (y == 0.0f) return 1.0f;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (x < 0.0f) return kNaN;
    if (x == 0.0f) return y > 0.0f ? 0.0f : kInf;
    // Without this, an infinite y would multiply a log of 0 and give NaN.
    if (x == 1.0f) return 1.0f;
    if (std::isinf(x)) return y > 0.0f ? kInf : 0.0f;
    const double e = double(y) * logD(x);
    if (e > 89.0) return kInf;
    if (e < -104.0) return 0.0f;
    return float(expD(e));
}

float tanh(float x) {
    if (std::isnan(x)) return x;
    // Past 10 the result differs from 1 by about 4e-9, less than a float can show, and the cutoff
    // also keeps expD within range.
    if (x > 10.0f) return 1.0f;
    if (x < -10.0f) return -1.0f;
    const double e2 = expD(2.0 * double(x));
    return float((e2 - 1.0) / (e2 + 1.0));
}

}  // namespace vantage::stable
