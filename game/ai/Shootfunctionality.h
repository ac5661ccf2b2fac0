#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Animator;
}

namespace vantage::game {

class AIproperties;

enum class Shootplayertype { Gangster = 0, Cop = 1, Shootplayer = 2 };

// A character that fires from cover. Only the fire phase the character itself
// needs is here: a wounded `Shootplayer` shooter is told "Shootnow".
class Shootfunctionality : public Component {
    VANTAGE_COMPONENT(Shootfunctionality)
public:
    Shootplayertype _Currentplayertype = Shootplayertype::Gangster;
    Ref<Animator> _playeranim;
    Ref<AIproperties> _AIproperties;
    Ref<GameObject> Shootparticle;

    void Shootnow();
};

}  // namespace vantage::game
