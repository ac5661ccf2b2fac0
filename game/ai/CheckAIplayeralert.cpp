/*
 * Turns the loss of this object into an alert, captioned at its position and passed to nearby
 * agents.
 */
#include "game/ai/CheckAIplayeralert.h"

#include <glm/geometric.hpp>

#include "engine/core/Registry.h"
#include "game/access/Captions.h"
#include "game/ai/AIproperties.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

VANTAGE_REGISTER(CheckAIplayeralert, [](auto&) {})

void CheckAIplayeralert::onDisable() {
    UIcontrol* level = UIcontrol::Obj.get();
    if (!level) return;
    const Vec3 here = transform().position();
    Captions::Hear(Captions::Alert, here);
    for (const auto& agent : level->AllAIagents) {
        if (!agent) continue;
        if (glm::length(agent->transform().position() - here) >= kRadius) continue;
        // Runaway itself ignores the dead and those not allowed to flee, so no filter is needed
        // here.
        if (auto* ai = agent->getComponent<AIproperties>()) ai->Runaway();
    }
}

}  // namespace vantage::game
