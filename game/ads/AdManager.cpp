#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

Ref<AdManager> AdManager::instance;

VANTAGE_REGISTER(AdManager, [](auto&) {})

void AdManager::awake() {
    instance = this;
}

void AdManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    Log::info("RunActions page ", name(CurrentPage), " level ", LvlNo, " score ", score);
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int score) {
    Log::info("RunActions action ", name(CurrentAction), " level ", LvlNo, " score ", score,
              " value ", int(CurrentAction));
}

const char* AdManager::name(PageType page) {
    static constexpr const char* names[] = {"Menu",   "LvlSelection", "Upgrade", "InGame",
                                            "LCPage", "LFPage",       "Pause",   "Settings",
                                            "Store",  "Loading"};
    const int i = int(page);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

const char* AdManager::name(Actiontype action) {
    static constexpr const char* names[] = {"Launch_Ad",    "Menu_Play",   "LvlSelection_Play",
                                            "Upgrade_Play", "Lvl_Win",     "Lvl_Fail",
                                            "Pause_Home",   "Pause_Click", "LC_Next"};
    const int i = int(action);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

}  // namespace vantage::game
