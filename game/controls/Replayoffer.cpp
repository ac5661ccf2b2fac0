#include "game/controls/Replayoffer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

bool Replayoffer::requested_ = false;

VANTAGE_REGISTER(Replayoffer, [](auto& t) { t.op("Playreplay", &Replayoffer::Playreplay); })

void Replayoffer::Playreplay() {
    requested_ = true;
    Log::info("replay of this attempt asked for");
}

bool Replayoffer::takeRequest() {
    const bool was = requested_;
    requested_ = false;
    return was;
}

}  // namespace vantage::game
