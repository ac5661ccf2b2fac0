#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// Puts a medium rectangle at the top left while it is active.
class ReactBannerController : public Component {
    VANTAGE_COMPONENT(ReactBannerController)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vantage::game
