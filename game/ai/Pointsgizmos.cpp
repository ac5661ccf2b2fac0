/*
 * Registers the marker's colour as its one field, without adding behaviour.
 */
#include "game/ai/Pointsgizmos.h"

#include "engine/core/Registry.h"

namespace vantage::game {

VANTAGE_REGISTER(Pointsgizmos, [](auto& t) { t.field("colr", &Pointsgizmos::colr); })

}  // namespace vantage::game
