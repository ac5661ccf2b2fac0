/*
 * Recolours a character's renderers once, at start, on night levels. start multiplies renderer and
 * material colour to get what is seen, asks gainFor for one factor per piece, and writes the
 * result to the renderer, so the material itself stays as it was.
 */
#include "game/ai/Nightlook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

VANTAGE_REGISTER(Nightlook, [](auto& t) {
    t.field("Gain", &Nightlook::Gain);
    t.field("Exponent", &Nightlook::Exponent);
    t.field("Maxgain", &Nightlook::Maxgain);
    t.field("Tint", &Nightlook::Tint);
})

bool Nightlook::night() {
    return UIcontrol::Levelselected % 2 == 0;
}

float Nightlook::gainFor(Color seen, float exponent, float maxGain) {
    const float luminance = 0.2126f * seen.r + 0.7152f * seen.g + 0.0722f * seen.b;
    // Black would give an infinite power below; the negated test catches NaN as well.
    if (!(luminance > 0)) return maxGain;
    // With exponent 0.55 and cap 4, luminance 0.1 gives about 2.8, 0.01 would give 7.9 and is
    // capped at 4, and 1 or more gives 1, so this curve never darkens.
    return std::clamp(std::pow(luminance, exponent - 1.0f), 1.0f, std::max(1.0f, maxGain));
}

void Nightlook::start() {
    if (!night()) return;
    // Carried objects (gun, cap, bag) are hidden until the level picks them.
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        const Material& m = r->resolvedMaterial();
        // Glows, markers and the contact shadow keep their own look.
        if (!m.lit || m.transparent) continue;
        const Color seen{m.color.r * r->color.r, m.color.g * r->color.g, m.color.b * r->color.b};
        const float gain = Gain * gainFor(seen, Exponent, Maxgain);
        r->color = Color(r->color.r * gain * Tint.r, r->color.g * gain * Tint.g,
                         r->color.b * gain * Tint.b, r->color.a);
    }
}

}  // namespace vantage::game
