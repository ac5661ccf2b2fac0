#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The vantage point of a level set-up: the player is moved here on start, and
// back here whenever he falls well below it (off the roof, through a gap), so
// no set-up can leave him stranded in the street.
class Setplayerposition : public Component {
    VANTAGE_COMPONENT(Setplayerposition)
public:
    // Metres below the marker at which a fall counts as leaving the vantage point.
    float Falldepth = 3.0f;

    void start() override;
    void fixedUpdate() override;

    int resets() const { return resets_; }

private:
    void placePlayer();
    int resets_ = 0;
};

}  // namespace vantage::game
