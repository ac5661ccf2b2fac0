/*
 * Carries a press of the replay button to the run through a static flag, and sets the button's
 * visibility from the kept flag.
 */
#include "game/controls/Replayoffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

bool Replayoffer::requested_ = false;
bool Replayoffer::kept_ = false;

VANTAGE_REGISTER(Replayoffer, [](auto& t) {
    t.field("Button", &Replayoffer::Button);
    t.op("Playreplay", &Replayoffer::Playreplay);
})

void Replayoffer::Playreplay() {
    requested_ = true;
    Log::info("replay of this attempt asked for");
}

void Replayoffer::update() {
    GameObject* button = Button.get();
    if (button && button->activeSelf() != kept_) button->setActive(kept_);
}

// Taking clears the flag, so several presses before one call count as a single request.
bool Replayoffer::takeRequest() {
    const bool was = requested_;
    requested_ = false;
    return was;
}

}  // namespace vantage::game
