#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

class AIproperties;

// One body part of a character: weapon damage times this part's multiplier
// goes to the character, and a checking part reports the level's escape,
// bomb and shooting zones it walks into.
class Hitbox : public Component {
    VANTAGE_COMPONENT(Hitbox)
public:
    Ref<AIproperties> _Aiproperties;
    int Multiplier = 1;
    bool CheckTrigger = false;

    void Applydamage(int damage);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace vantage::game
