#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage {

// The scene-wide look as plain values; the defaults are warm late afternoon.
struct RenderLook {
    Color ambientColor{0.50f, 0.47f, 0.52f, 1.0f};
    bool fog = true;
    Color fogColor{0.93f, 0.79f, 0.62f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 380.0f;
    Color skyTopColor{0.36f, 0.54f, 0.80f, 1.0f};
    Color skyHorizonColor{0.96f, 0.78f, 0.58f, 1.0f};
    Color skyGroundColor{0.45f, 0.40f, 0.36f, 1.0f};
};

// Scene-level render settings: ambient light, distance fog and the sky gradient.
class RenderSettings : public Component {
    VANTAGE_COMPONENT(RenderSettings)
public:
    Color ambientColor = RenderLook{}.ambientColor;
    bool fog = RenderLook{}.fog;
    Color fogColor = RenderLook{}.fogColor;
    float fogStart = RenderLook{}.fogStart;
    float fogEnd = RenderLook{}.fogEnd;
    Color skyTopColor = RenderLook{}.skyTopColor;
    Color skyHorizonColor = RenderLook{}.skyHorizonColor;
    Color skyGroundColor = RenderLook{}.skyGroundColor;

    RenderLook look() const;
    // The first active settings of the scene, or the defaults when there are none.
    static RenderLook current();
};

}  // namespace vantage
