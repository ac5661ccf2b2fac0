#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The achievements button: handed to the ad manager's services.
class ShowAchHandler : public Component {
    VANTAGE_COMPONENT(ShowAchHandler)
public:
    void start() override;
    void Click();
};

}  // namespace vantage::game
