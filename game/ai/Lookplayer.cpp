/*
 * Stores the player's object once at start, so without a player at that moment it never turns;
 * each late update then replaces pitch and yaw and keeps the object's own roll.
 */
#include "game/ai/Lookplayer.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

VANTAGE_REGISTER(Lookplayer, [](auto&) {})

void Lookplayer::start() {
    if (playercontroller* p = playercontroller::Obj.get()) player_ = &p->gameObject();
}

void Lookplayer::lateUpdate() {
    GameObject* player = player_.get();
    if (!player) return;
    const Vec3 to = player->transform().position() - transform().position();
    // A squared length under 1e-8 is a distance under 0.0001, too short to give a usable
    // direction.
    if (glm::dot(to, to) < 1e-8f) return;
    const Vec3 look = eulerFromQuat(lookRotation(to));
    const Vec3 own = transform().eulerAngles();
    transform().setEulerAngles(Vec3(look.x, look.y, own.z));
}

}  // namespace vantage::game
