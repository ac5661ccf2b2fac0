#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Animator;
}

namespace vantage::game {

class AIproperties;

enum class Shootplayertype { Gangster = 0, Cop = 1, Shootplayer = 2 };

// A character that fires from cover: stand and shoot, duck, stand up, shoot
// again, until its animator is found off (dead or frozen), which ends the cycle
// for good. A `Shootplayer` shooter stays passive until wounded; the character
// then tells it "Shootnow".
class Shootfunctionality : public Component {
    VANTAGE_COMPONENT(Shootfunctionality)
public:
    Shootplayertype _Currentplayertype = Shootplayertype::Gangster;
    Ref<Animator> _playeranim;
    Ref<AIproperties> _AIproperties;
    Ref<GameObject> Shootparticle;

    void start() override;

    void Shootnow();
    void Hidenow();
    void Standnow();

private:
    bool animating() const;
    void showParticle(bool on);
};

}  // namespace vantage::game
