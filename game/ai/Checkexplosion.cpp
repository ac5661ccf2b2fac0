/*
 * Applies blast damage to the player by a single distance check shortly after the object is
 * enabled.
 */
#include "game/ai/Checkexplosion.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "game/controls/Controlsettings.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

VANTAGE_REGISTER(Checkexplosion, [](auto& t) { t.op("CheckPlayer", &Checkexplosion::CheckPlayer); })

void Checkexplosion::onEnable() {
    // Measuring on a timer also respects a position assigned just after activation.
    invoke(&Checkexplosion::CheckPlayer, 0.01f);
}

void Checkexplosion::CheckPlayer() {
    playercontroller* player = playercontroller::Obj.get();
    if (!player) return;
    distance_ = glm::length(player->transform().position() - transform().position());
    if (distance_ >= kRadius || playercontroller::Finalbulletnow) return;
    player->DamagePlayer(kDamage);
    // Damage has already been dealt, so the reduced-motion setting drops just the camera shake.
    if (Controlsettings::on(Controlsettings::Reducedmotion)) return;
    if (GameObject* rig = player->Playercamanim.get())
        if (auto* shake = rig->getComponent<Animator>()) shake->setTrigger("Shake");
}

}  // namespace vantage::game
