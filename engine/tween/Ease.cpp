/*
 * Bends a tween's progress along a chosen curve and looks up curve and loop types by name.
 * Progress is clamped to 0..1 before a curve sees it, which spring relies on, since it raises 1 -
 * t to a fractional power. Both lookups share one helper that ignores case.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include "engine/core/StableMath.h"

namespace vantage {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

float spring(float t) {
    // Overshoots and settles with a decaying wobble.
    return (stable::sin(t * pi * (0.2f + 2.5f * t * t * t)) * stable::pow(1.0f - t, 2.2f) + t) *
           (1.0f + 1.2f * (1.0f - t));
}

float easeOutBack(float t) {
    constexpr float s = 1.70158f;
    const float u = t - 1.0f;
    // Half way, u = -0.5 gives 0.25 * 0.351 + 1, about 1.088, already past the end value.
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for most negative values, which a
               // plain char may hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <typename E, size_t N>
bool fromNames(std::string_view name, const std::array<const char*, N>& names, E& out) {
    for (size_t i = 0; i < N; ++i) {
        if (equalsNoCase(name, names[i])) {
            // The index becomes the enum value, so the names must stand in the order of the
            // enumerators. `out` is untouched when nothing matches.
            out = E(i);
            return true;
        }
    }
    return false;
}

}  // namespace

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::Spring:
            return spring(t);
        case Ease::EaseOutBack:
            return easeOutBack(t);
        case Ease::EaseInOutSine:
            return -0.5f * (stable::cos(pi * t) - 1.0f);
        case Ease::EaseOutQuad:
            return t * (2.0f - t);
    }
    return t;
}

bool easeFromName(std::string_view name, Ease& out) {
    return fromNames(name, EnumNames<Ease>::names, out);
}

bool loopTypeFromName(std::string_view name, LoopType& out) {
    return fromNames(name, EnumNames<LoopType>::names, out);
}

}  // namespace vantage
