#pragma once
#include "engine/core/Component.h"

namespace vantage::game {

// The menu's rate button: live until the player has rated.
class RateBtnHandler : public Component {
    VANTAGE_COMPONENT(RateBtnHandler)
public:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void Click();

private:
    void setLive(bool live);
    int token_ = 0;
};

}  // namespace vantage::game
