#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The end panel's "REPLAY": asks the run to play back the attempt just played.
// The window's loop takes the request; a run without a window logs it.
class Replayoffer : public Component {
    VANTAGE_COMPONENT(Replayoffer)
public:
    void Playreplay();
    // True once after each press.
    static bool takeRequest();

private:
    static bool requested_;
};

}  // namespace vantage::game
