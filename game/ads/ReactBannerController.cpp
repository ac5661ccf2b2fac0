/*
 * Ties a medium rectangle ad to the object's active state: enabling shows it, disabling hides it,
 * and without a wrapper instance neither happens.
 */
#include "game/ads/ReactBannerController.h"

#include "engine/core/Registry.h"
#include "game/ads/AD_Wrapper.h"

namespace vantage::game {

VANTAGE_REGISTER(ReactBannerController, [](auto&) {})

void ReactBannerController::onEnable() {
    if (AD_Wrapper* w = AD_Wrapper::instance.get()) w->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
}

void ReactBannerController::onDisable() {
    if (AD_Wrapper* w = AD_Wrapper::instance.get()) w->HideMREC();
}

}  // namespace vantage::game
