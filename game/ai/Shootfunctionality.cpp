#include "game/ai/Shootfunctionality.h"

#include "engine/anim/Animator.h"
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
})

void Shootfunctionality::Shootnow() {
    // A dead or frozen character has its animator off: no more firing.
    Animator* anim = _playeranim.get();
    if (!anim || !anim->enabled()) return;
    anim->setTrigger("Standshoot");
    if (GameObject* fx = Shootparticle.get()) fx->setActive(true);
}

}  // namespace vantage::game
