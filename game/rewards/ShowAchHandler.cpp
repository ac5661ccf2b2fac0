/*
 * Attaches Click to the button on its own object and forwards it to the ad manager; without one,
 * the click is only logged.
 */
#include "game/rewards/ShowAchHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"

namespace vantage::game {

VANTAGE_REGISTER(ShowAchHandler, [](auto& t) { t.op("Click", &ShowAchHandler::Click); })

void ShowAchHandler::start() {
    PopupMotion::onClick(gameObject(), [self = Ref<ShowAchHandler>(this)] {
        // The handler may outlive this component, hence the test.
        if (self) self->Click();
    });
}

void ShowAchHandler::Click() {
    Log::info("--- Show Achievements click");
    if (AdManager* ads = AdManager::instance.get()) ads->ShowAchievements();
}

}  // namespace vantage::game
