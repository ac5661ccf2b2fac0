#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace vantage::game {

// Pulses the object's scale between 1 and (`_xx`, `_yy`) while it is active.
class LoopScaleTweenAnim : public Component {
    VANTAGE_COMPONENT(LoopScaleTweenAnim)
public:
    float _xx = 1.1f;
    float _yy = 1.1f;
    float _time = 0.5f;
    float _delay = 0.0f;
    Ease _easetype = Ease::Linear;
    LoopType _looptype = LoopType::PingPong;

    void onEnable() override;
    // Scheduled `_delay` seconds after activation.
    void Startanim();
};

}  // namespace vantage::game
