/*
 * Shows one picture from the ad manager's list when its object is enabled, and opens the matching
 * link on a click. onEnable moves a stored position forward and keeps it in OtherGameIndex, which
 * the click handler later uses on the link list. Showing and closing both work through the
 * object's active flag, so a showing with nothing to display switches itself off again.
 */
#include "game/ads/OtherGameController.h"

#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdManager.h"
#include "game/ads/Ad_Configs.h"

namespace vantage::game {

VANTAGE_REGISTER(OtherGameController, [](auto& t) {
    t.field("OtherGameImage", &OtherGameController::OtherGameImage);
    t.op("MGBtnClick", &OtherGameController::MGBtnClick);
    t.op("Close", &OtherGameController::Close);
})

int OtherGameController::NextIndex(int count) {
    // With 3 pictures, a stored 2 becomes 3 and wraps to 0; on a first run the default -1 also
    // gives 0. The wrap also covers a list that has shrunk since the last run.
    if (count <= 0) return -1;
    int i = Prefs::getInt(kKey, -1) + 1;
    if (i >= count || i < 0) i = 0;
    Prefs::setInt(kKey, i);
    return i;
}

void OtherGameController::onEnable() {
    AdManager* ads = AdManager::instance.get();
    if (!ads || ads->configs().MgImgLinkList.empty() || ads->MgImgList.empty()) {
        Close();
        return;
    }
    OtherGameIndex = NextIndex(int(ads->MgImgList.size()));
    const auto& picture = ads->MgImgList[size_t(OtherGameIndex)];
    if (!picture) {
        // Not arrived (or failed): this showing is skipped, the turn still moves on.
        Close();
        return;
    }
    if (RawImage* img = OtherGameImage.get()) img->texture = picture;
    // A spring left over from an earlier showing would keep writing the scale reset below.
    Tweens::get().stopTweens(gameObject());
    transform().setLocalScale({0, 0, 1});
    Tweens::get().scaleTo(gameObject(), {.x = 1,
                                         .y = 1,
                                         .time = 1.0f,
                                         .delay = 0.3f,
                                         .isLocal = true,
                                         .easeType = Ease::Spring,
                                         .ignoreTimeScale = true});
}

void OtherGameController::MGBtnClick() {
    AdManager* ads = AdManager::instance.get();
    if (ads) {
        const auto& links = ads->configs().MgLinkToList;
        // Links and pictures are separate lists, so an index valid for one is checked against the
        // other.
        if (OtherGameIndex >= 0 && size_t(OtherGameIndex) < links.size())
            UrlOpener::get().open(links[size_t(OtherGameIndex)]);
    }
    Close();
}

void OtherGameController::Close() {
    gameObject().setActive(false);
}

}  // namespace vantage::game
