#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage::game {

// A way-point marker for level authors; it does nothing in play.
class Pointsgizmos : public Component {
    VANTAGE_COMPONENT(Pointsgizmos)
public:
    Color colr{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace vantage::game
