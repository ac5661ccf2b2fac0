/*
 * Links one part of a character to the AIproperties it belongs to. Damage is scaled by this part's
 * Multiplier before it reaches CheckHealth, and entering a tagged volume can fail the level, set
 * off the character or switch it to shooting.
 */
#include "game/weapons/Hitbox.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/ai/AIproperties.h"

namespace vantage::game {

VANTAGE_REGISTER(Hitbox, [](auto& t) {
    t.field("_Aiproperties", &Hitbox::_Aiproperties);
    t.field("Multiplier", &Hitbox::Multiplier);
    t.field("CheckTrigger", &Hitbox::CheckTrigger);
    t.op("Applydamage", &Hitbox::Applydamage);
})

void Hitbox::Applydamage(int damage) {
    // With a Multiplier of 2, a hit of 10 reaches CheckHealth as 20.
    if (AIproperties* character = _Aiproperties.get()) character->CheckHealth(Multiplier * damage);
}

void Hitbox::onTriggerEnter(Collider& other) {
    // With the flag off the part still takes damage but ignores zones.
    if (!CheckTrigger) return;
    AIproperties* character = _Aiproperties.get();
    // The dead reach no zone: a body pushed into one after the kill is no escape.
    if (!character || character->_Typeofplayer == AIplayertype::Crowd || character->Isdead) return;
    Log::info("Checked trigger Now....");
    const GameObject& volume = other.gameObject();
    if (volume.compareTag("Failtrigger")) {
        character->Showlevelfail();
    } else if (volume.compareTag("Bombtrigger")) {
        character->Selfexplosion();
        character->Showlevelfail();
    } else if (volume.compareTag("Shoottrigger")) {
        // Only the status changes here; unlike the other two zones, this one does not fail the
        // level.
        character->_CurrentPlayerStatus = AIplayerstatus::Shoot;
    }
}

}  // namespace vantage::game
