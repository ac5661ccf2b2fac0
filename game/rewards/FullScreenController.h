#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// After the very first start the game puts itself in full screen once; the
// player's own choice rules from then on.
class FullScreenController : public Component {
    VANTAGE_COMPONENT(FullScreenController)
public:
    static constexpr const char* kKey = "EnableFullScreen";

    void awake() override;
    void EnterFullScreen();
};

}  // namespace vantage::game
