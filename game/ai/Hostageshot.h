#pragma once
#include <string>

#include "engine/core/Component.h"

namespace vantage::game {

// The hostage taker's shot, carried by his firing effect: when it goes off it
// kills the nearest living hostage within `Reach` and fails the level with its
// own cause, not the one for an innocent the player shot.
class Hostageshot : public Component {
    VANTAGE_COMPONENT(Hostageshot)
public:
    float Reach = 6.0f;
    std::string Causetext = "THE HOSTAGE WAS EXECUTED!";

    void onEnable() override;
};

}  // namespace vantage::game
