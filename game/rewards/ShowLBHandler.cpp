/*
 * Attaches Click to the button on its own object and forwards it to the ad manager; without a
 * manager, only the log line remains.
 */
#include "game/rewards/ShowLBHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"

namespace vantage::game {

VANTAGE_REGISTER(ShowLBHandler, [](auto& t) { t.op("Click", &ShowLBHandler::Click); })

void ShowLBHandler::start() {
    PopupMotion::onClick(gameObject(), [self = Ref<ShowLBHandler>(this)] {
        // The listener holds a Ref because the component may go first.
        if (self) self->Click();
    });
}

void ShowLBHandler::Click() {
    Log::info("--- Show Leaderboards click");
    if (AdManager* ads = AdManager::instance.get()) ads->ShowLeaderBoards();
}

}  // namespace vantage::game
