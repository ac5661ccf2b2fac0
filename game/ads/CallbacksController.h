#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdManager.h"

namespace vantage::game {

// Where the framework's own coin grants land: the welcome gift and the
// social follows. A player promised coins gets them.
class CallbacksController : public Component {
    VANTAGE_COMPONENT(CallbacksController)
public:
    static Ref<CallbacksController> instance;

    void awake() override;
    void onDestroy() override;

    void AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                  AdManager::RewardType rewardType);
    void AddCoins(int coins);
};

}  // namespace vantage::game
