#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The leaderboards button, likewise.
class ShowLBHandler : public Component {
    VANTAGE_COMPONENT(ShowLBHandler)
public:
    void start() override;
    void Click();
};

}  // namespace vantage::game
