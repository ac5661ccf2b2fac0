/*
 * Registers NavWalkable without any fields, since its presence alone marks ground.
 */
#include "engine/nav/NavWalkable.h"

#include "engine/core/Registry.h"

namespace vantage {

VANTAGE_REGISTER(NavWalkable, [](auto&) {})

}  // namespace vantage
