/*
 * Moves the player to this object's position on start and checks in each physics step whether he
 * has dropped too far below it.
 */
#include "game/level/Setplayerposition.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

VANTAGE_REGISTER(Setplayerposition,
                 [](auto& t) { t.field("Falldepth", &Setplayerposition::Falldepth); })

void Setplayerposition::start() {
    placePlayer();
}

void Setplayerposition::placePlayer() {
    playercontroller* player = playercontroller::Obj.get();
    if (!player) return;
    player->transform().setPosition(transform().position());
    // The fall's speed must not carry on from the marker.
    player->moveDirection = Vec3(0.0f);
}

void Setplayerposition::fixedUpdate() {
    const playercontroller* player = playercontroller::Obj.get();
    // The check is suspended while the final bullet flag is set on the player.
    if (!player || player->Finalbulletnow) return;
    // With the marker at height 20 and a depth of 3, the player is put back below 17, not at 17
    // itself.
    if (player->transform().position().y >= transform().position().y - Falldepth) return;
    ++resets_;
    Log::info("player fell from the vantage point; back to the marker");
    placePlayer();
}

}  // namespace vantage::game
