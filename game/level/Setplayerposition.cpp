#include "game/level/Setplayerposition.h"

#include "engine/core/Registry.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

VANTAGE_REGISTER(Setplayerposition, [](auto&) {})

void Setplayerposition::start() {
    if (playercontroller::Obj)
        playercontroller::Obj->transform().setPosition(transform().position());
}

}  // namespace vantage::game
