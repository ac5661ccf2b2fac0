#include "game/weapons/raycastfire.h"

#include "engine/core/Registry.h"

namespace vantage::game {

bool raycastfire::IsShooting = false;

VANTAGE_REGISTER(raycastfire, [](auto&) {})

}  // namespace vantage::game
