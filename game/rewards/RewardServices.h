#pragma once
#include <functional>
#include <string>

namespace vantage::game::RewardServices {

// The coins the ad manager adds on top of a claim (0 without one).
int extraCoins();
// Adds coins as one change of the store and tells the player.
void payCoins(int coins);
// Through the ad manager's toast, or the toast itself in a scene without one.
void toast(const std::string& msg);
// A rewarded video through the advert facade; `onReward` runs only when the
// player earned it. False when there is no facade at all.
bool showRewarded(std::function<void()> onReward);

}  // namespace vantage::game::RewardServices
