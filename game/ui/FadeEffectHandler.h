#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace vantage::game {

enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

// Fades the object's graphic in (from transparent) or out (from opaque) to
// `fadeAmount` each time the object becomes active.
class FadeEffectHandler : public Component {
    VANTAGE_COMPONENT(FadeEffectHandler)
public:
    eFADE_MODE _fademode = eFADE_MODE::FadeIn;
    float fadeAmount = 1.0f;
    float fadeTime = 1.0f;
    float fadeDelay = 0.0f;

    void onEnable() override;
    // Opacity of the graphic, called with each step of the fade.
    void Setalpha(float alpha);
};

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::eFADE_MODE, "FadeIn", "fadeOut")
