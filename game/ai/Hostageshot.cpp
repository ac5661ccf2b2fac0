/*
 * Turns the activation of this object into a kill. onEnable reads the shared level state from
 * UIcontrol, searches its agent list once for a victim, and ends the level through that victim's
 * own AIproperties. Without a level object, or with no hostage in range, nothing happens.
 */
#include "game/ai/Hostageshot.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/ai/AIproperties.h"
#include "game/ai/Hostagefunctionality.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

VANTAGE_REGISTER(Hostageshot, [](auto& t) {
    t.field("Reach", &Hostageshot::Reach);
    t.field("Causetext", &Hostageshot::Causetext);
})

void Hostageshot::onEnable() {
    UIcontrol* level = UIcontrol::Obj.get();
    // Once the level is over, a late shot changes nothing.
    if (!level || level->IsLevelfail || level->IsLevelcomplete) return;
    const Vec3 from = transform().position();
    AIproperties* victim = nullptr;
    // Starting at Reach lets one comparison serve as range limit and nearest search: with Reach 6,
    // hostages at 7, 4 and 5 leave the one at 4, and one at exactly 6 is not taken.
    float nearest = Reach;
    for (const auto& agent : level->AllAIagents) {
        if (!agent) continue;
        auto* ai = agent->getComponent<AIproperties>();
        auto* role = agent->getComponent<Hostagefunctionality>();
        if (!ai || ai->Isdead || !role || role->_Currentplayertype != Hostagetplayertype::Hostage)
            continue;
        const float d = glm::length(agent->transform().position() - from);
        if (d < nearest) {
            nearest = d;
            victim = ai;
        }
    }
    if (!victim) return;
    Log::info("Hostage executed");
    victim->Isdead = true;
    victim->Deathcheck();
    if (level->Levelcausetext) level->Levelcausetext->text = Causetext;
    victim->Showlevelfail();
}

}  // namespace vantage::game
