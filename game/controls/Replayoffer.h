#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The end panel's "REPLAY": asks the run to play back the attempt just played;
// the run's loop takes the request. The button shows only while the run has
// that attempt kept: without one a press could only be logged, and a button
// that does nothing looks broken to the player.
class Replayoffer : public Component {
    VANTAGE_COMPONENT(Replayoffer)
public:
    Ref<GameObject> Button;

    void Playreplay();
    void update() override;
    // True once after each press.
    static bool takeRequest();
    // Set by the run after each frame: whether an attempt of this level is kept.
    static void setKept(bool kept) { kept_ = kept; }
    static bool kept() { return kept_; }

private:
    static bool requested_;
    static bool kept_;
};

}  // namespace vantage::game
