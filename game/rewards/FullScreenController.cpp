/*
 * Starts in a window and goes full screen a second later, until the stored flag is set; it is
 * written only at the switch, so a run ended earlier repeats this.
 */
#include "game/rewards/FullScreenController.h"

#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace vantage::game {

VANTAGE_REGISTER(FullScreenController,
                 [](auto& t) { t.op("EnterFullScreen", &FullScreenController::EnterFullScreen); })

void FullScreenController::awake() {
    if (Prefs::getInt(kKey, 0) != 0) return;
    Application::setFullScreen(false);
    invoke(&FullScreenController::EnterFullScreen, 1.0f);
}

void FullScreenController::EnterFullScreen() {
    Application::setFullScreen(true);
    Prefs::setInt(kKey, 1);
}

}  // namespace vantage::game
