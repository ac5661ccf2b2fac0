#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage {

// The scene's sun: a directional light shining along its object's forward axis.
class Light : public Component {
    VANTAGE_COMPONENT(Light)
public:
    Color color{1.0f, 0.86f, 0.68f, 1.0f};
    float intensity = 1.0f;

    Vec3 direction() const { return transform().forward(); }
    // The first active light of the scene; null when there is none.
    static Light* sun();
};

}  // namespace vantage
