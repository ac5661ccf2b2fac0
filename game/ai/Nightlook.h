#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage::game {

// People as the street lamps show them at night. Under the blue night light
// the enemies' dark clothing reads as a black figure through the scope, so on
// night levels every lit piece of a character is brightened once at start:
// dark colours most, bright ones hardly (a tone curve on the colour, hue
// kept), warmed by the lamps' tint. The order of the colours stays, so shirt,
// trousers, skin, cap and gun still differ. Nothing else at night changes.
class Nightlook : public Component {
    VANTAGE_COMPONENT(Nightlook)
public:
    // The lamps' light on everyone, as a factor on the colours.
    float Gain = 2.2f;
    // And the curve on top: luminance goes to luminance ^ Exponent (1 leaves
    // it), the factor capped at Maxgain for the blackest parts.
    float Exponent = 0.55f;
    float Maxgain = 4.0f;
    Color Tint{1.08f, 1.0f, 0.86f, 1};

    void start() override;

    // The curve's factor for `seen` (the piece's colour times its material's),
    // the same for r, g and b.
    static float gainFor(Color seen, float exponent, float maxGain);
    // Whether the level being played is at night (the even levels).
    static bool night();
};

}  // namespace vantage::game
