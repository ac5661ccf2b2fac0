/*
 * Runs a timed loop in which each step triggers an animation, switches the shooting effect and
 * schedules its successor: Shootnow, Hidenow, Standnow, then Shootnow again. No field records the
 * phase; the pending call alone carries it, so a step that returns early ends the loop.
 */
#include "game/ai/Shootfunctionality.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/ai/AIproperties.h"

VANTAGE_ENUM_NAMES(vantage::game::Shootplayertype, "Gangster", "Cop", "Shootplayer")

namespace vantage::game {

VANTAGE_REGISTER(Shootfunctionality, [](auto& t) {
    t.field("_Currentplayertype", &Shootfunctionality::_Currentplayertype);
    t.field("_playeranim", &Shootfunctionality::_playeranim);
    t.field("_AIproperties", &Shootfunctionality::_AIproperties);
    t.field("Shootparticle", &Shootfunctionality::Shootparticle);
    t.op("Shootnow", &Shootfunctionality::Shootnow);
    t.op("Hidenow", &Shootfunctionality::Hidenow);
    t.op("Standnow", &Shootfunctionality::Standnow);
})

namespace {

// A call due "now" would still run in this frame; the first step waits for the next.
constexpr float kNextFrame = 1e-4f;

// 2, 3, 4 or 5 whole seconds.
float phaseLength() {
    return float(Random::range(2, 6));
}

}  // namespace

void Shootfunctionality::start() {
    AIproperties* ai = _AIproperties.get();
    if (ai) ai->Shoudlrunaway = false;
    showParticle(false);
    // The upper bound is left out, so r runs from 1 to 99: 50 of the 99 values begin with shooting
    // and 49 with hiding.
    const int r = Random::range(1, 100);
    // This comes after the particle is hidden but before Ishurt is set, so a Shootplayer still
    // reacts to its first wound.
    if (_Currentplayertype == Shootplayertype::Shootplayer) return;
    invoke(r >= 50 ? &Shootfunctionality::Shootnow : &Shootfunctionality::Hidenow, kNextFrame);
    // Its first wound neither staggers it nor sends it running.
    if (ai) ai->Ishurt = true;
}

// The three steps use _playeranim without a check of their own, so this test has to come first in
// each.
bool Shootfunctionality::animating() const {
    const Animator* anim = _playeranim.get();
    return anim && anim->enabled();
}

void Shootfunctionality::showParticle(bool on) {
    if (GameObject* fx = Shootparticle.get()) fx->setActive(on);
}

void Shootfunctionality::Shootnow() {
    if (!animating()) return;
    _playeranim->setTrigger("Standshoot");
    showParticle(true);
    invoke(&Shootfunctionality::Hidenow, phaseLength());
}

void Shootfunctionality::Hidenow() {
    if (!animating()) return;
    _playeranim->setTrigger("Standtocrouch");
    showParticle(false);
    invoke(&Shootfunctionality::Standnow, phaseLength());
}

void Shootfunctionality::Standnow() {
    if (!animating()) return;
    _playeranim->setTrigger("Crouchtostand");
    showParticle(false);
    // Standing up takes a fixed second, unlike the random 2 to 5 seconds of the other two phases.
    invoke(&Shootfunctionality::Shootnow, 1.0f);
}

}  // namespace vantage::game
