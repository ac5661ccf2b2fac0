#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace vantage::game {

// Pops the object in from zero width and height to `DefaultScaleValue` each
// time it becomes active (or only the first time, once per scene).
class ScaleTweenAnim : public Component {
    VANTAGE_COMPONENT(ScaleTweenAnim)
public:
    float AnimTime = 0.5f;
    float AnimDelay = 0.0f;
    Vec3 DefaultScaleValue{1.0f};
    Ease tweenType = Ease::Spring;
    bool IsAnimOncePerSceneActive = false;
    int Animcount = 0;

    void onEnable() override;
};

}  // namespace vantage::game
