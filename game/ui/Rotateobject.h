#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace vantage::game {

enum class Direction { clockwise = 0, anticlockwise = 1 };

// Spins the object about its own forward axis at `speed` degrees per second.
class Rotateobject : public Component {
    VANTAGE_COMPONENT(Rotateobject)
public:
    float speed = 5.0f;
    Direction direction = Direction::clockwise;
    int directionmodifier = 0;

    void onEnable() override;
    void update() override;
};

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::Direction, "clockwise", "anticlockwise")
