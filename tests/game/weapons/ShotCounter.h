#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace vantage::game {

// Stands in for the ray firer: the time of every "fire" notification it
// receives (registered in genericShooterTest.cpp).
class ShotCounter : public Component {
    VANTAGE_COMPONENT(ShotCounter)
public:
    std::vector<double> times;
    void fire() { times.push_back(Time::time()); }
};

}  // namespace vantage::game
