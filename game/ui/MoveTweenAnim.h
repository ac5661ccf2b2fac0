#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace vantage::game {

enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

// Slides the object in from `defaultValue` away along one axis each time it
// becomes active, ending where it was first placed.
class MoveTweenAnim : public Component {
    VANTAGE_COMPONENT(MoveTweenAnim)
public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.5f;
    float moveDelay = 0.0f;
    float defaultValue = 1000.0f;
    Vec3 _InitialPosition{0.0f};
    Ease tweenType = Ease::Spring;

    void onEnable() override;

private:
    bool recorded_ = false;
};

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::eMOVE_MODE, "Up", "Down", "Left", "Right")
