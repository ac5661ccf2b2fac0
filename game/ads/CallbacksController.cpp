/*
 * Turns a coin grant into a change of the player's cash. The longer AddCoins logs the reason and
 * forwards to the short one, which drops zero or negative amounts and passes the rest to
 * Upgradepage::Addcash.
 */
#include "game/ads/CallbacksController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "game/core/Upgradepage.h"

namespace vantage::game {

Ref<CallbacksController> CallbacksController::instance;

VANTAGE_REGISTER(CallbacksController, [](auto&) {})

void CallbacksController::awake() {
    instance = this;
}

void CallbacksController::onDestroy() {
    // Cleared only by the component that holds the slot, so the late destruction of a replaced one
    // leaves its successor reachable.
    if (instance.get() == this) instance.reset();
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
    Log::info("coins granted: ", coins, " for ", AdManager::name(rewardDescType), " (",
              AdManager::name(rewardType), ")");
    AddCoins(coins);
}

void CallbacksController::AddCoins(int coins) {
    if (coins <= 0) return;
    // Lives until the end of the scope, so it has to be declared before Addcash for the writes in
    // there to fall inside the batch.
    const Prefs::Batch grant;  // one change of the store
    Upgradepage::Addcash(coins);
}

}  // namespace vantage::game
