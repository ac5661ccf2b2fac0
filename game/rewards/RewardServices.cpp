/*
 * Connects the reward pop-ups with the ad manager, the cash store and the toast, and falls back
 * when the ad manager or advert facade is absent.
 */
#include "game/rewards/RewardServices.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/core/Upgradepage.h"
#include "game/ui/ToastHandler.h"

namespace vantage::game::RewardServices {

int extraCoins() {
    AdManager* ads = AdManager::instance.get();
    return ads ? ads->RewardToWatchAnotherVideo : 0;
}

void payCoins(int coins) {
    {
        // The inner scope ends the batch before the toast announces the coins.
        const Prefs::Batch pay;
        Upgradepage::Addcash(coins);
    }
    toast(std::to_string(coins) + " coins added successfully");
}

void toast(const std::string& msg) {
    if (AdManager* ads = AdManager::instance.get())
        ads->ShowToast(msg);
    else if (ToastHandler* t = ToastHandler::Instance.get())
        t->ShowToast(msg);
    else
        Log::info("toast: ", msg);
}

bool showRewarded(std::function<void()> onReward) {
    AD_Wrapper* wrapper = AD_Wrapper::instance.get();
    if (!wrapper) return false;
    // True means only that the video was asked for, so payment belongs in the callback. On false
    // the callback is dropped without running.
    wrapper->ShowRewarded(std::move(onReward));
    return true;
}

}  // namespace vantage::game::RewardServices
