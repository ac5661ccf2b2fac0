#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Animator;
}

namespace vantage::game {

class AIproperties;

enum class Hostagetplayertype { Gangster = 0, Hostage = 1 };

// One side of a hostage scene: the taker aims at the hostage and, when the
// player has not stopped him within `Timervalue` seconds, shoots; the hostage
// kneels with its hands up.
class Hostagefunctionality : public Component {
    VANTAGE_COMPONENT(Hostagefunctionality)
public:
    Hostagetplayertype _Currentplayertype = Hostagetplayertype::Gangster;
    Ref<Animator> _playeranim;
    Ref<AIproperties> _AIproperties;
    Ref<GameObject> Shootparticle;
    int Timervalue = 45;

    void start() override;

    void CheckFunc();
    void KillHostagenow();
};

}  // namespace vantage::game
