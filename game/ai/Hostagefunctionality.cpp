/*
 * Stages a hostage scene in which one component plays either the Gangster or the Hostage. After 2
 * s CheckFunc starts the matching animation; the Gangster then waits Timervalue seconds before its
 * firing effect appears.
 */
#include "game/ai/Hostagefunctionality.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "game/ai/AIproperties.h"

VANTAGE_ENUM_NAMES(vantage::game::Hostagetplayertype, "Gangster", "Hostage")

namespace vantage::game {

VANTAGE_REGISTER(Hostagefunctionality, [](auto& t) {
    t.field("_Currentplayertype", &Hostagefunctionality::_Currentplayertype);
    t.field("_playeranim", &Hostagefunctionality::_playeranim);
    t.field("_AIproperties", &Hostagefunctionality::_AIproperties);
    t.field("Shootparticle", &Hostagefunctionality::Shootparticle);
    t.field("Timervalue", &Hostagefunctionality::Timervalue);
    t.op("CheckFunc", &Hostagefunctionality::CheckFunc);
    t.op("KillHostagenow", &Hostagefunctionality::KillHostagenow);
})

void Hostagefunctionality::start() {
    if (AIproperties* ai = _AIproperties.get()) {
        ai->Shoudlrunaway = false;
        // Marking the character as already hurt makes CheckHealth skip its first-wound reactions,
        // so a hit neither breaks the pose nor starts the flight and level-fail timers.
        ai->Ishurt = true;
    }
    // By then AIproperties::start has normally shown the carried object, so hiding it for a
    // Hostage lasts.
    invoke(&Hostagefunctionality::CheckFunc, 2.0f);
}

void Hostagefunctionality::CheckFunc() {
    Animator* anim = _playeranim.get();
    if (_Currentplayertype == Hostagetplayertype::Gangster) {
        if (anim) anim->setTrigger("Criminalaimtohostage");
        invoke(&Hostagefunctionality::KillHostagenow, float(Timervalue));
        return;
    }
    if (anim) anim->setTrigger("Hostageanim");
    if (AIproperties* ai = _AIproperties.get())
        for (const auto& carried : ai->Allobjectset)
            if (carried) carried->setActive(false);
}

void Hostagefunctionality::KillHostagenow() {
    // A taker the player has already shot fires no more.
    if (AIproperties* ai = _AIproperties.get(); ai && ai->Isdead) return;
    if (GameObject* fx = Shootparticle.get()) fx->setActive(true);
}

}  // namespace vantage::game
