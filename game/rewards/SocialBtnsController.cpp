/*
 * Offers one social network at a time and passes its coin reward to the ad manager on a click.
 * Open fills in the coin labels and calls display, which hides the four buttons and shows the one
 * NextNetwork picks. The rotation position and the used marks live in the preferences, so both
 * carry over between runs. Positions 0 to 3 mean the same network in the key list, in buttonAt and
 * in the click handlers.
 */
#include "game/rewards/SocialBtnsController.h"

#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"

namespace vantage::game {

Ref<SocialBtnsController> SocialBtnsController::instance;

VANTAGE_REGISTER(SocialBtnsController, [](auto& t) {
    t.field("FacebookBtn", &SocialBtnsController::FacebookBtn);
    t.field("YoutubeBtn", &SocialBtnsController::YoutubeBtn);
    t.field("TwitterBtn", &SocialBtnsController::TwitterBtn);
    t.field("InstagramBtn", &SocialBtnsController::InstagramBtn);
    t.field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt);
    t.field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt);
    t.field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt);
    t.field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt);
    t.field("FBRewardCoins", &SocialBtnsController::FBRewardCoins);
    t.field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins);
    t.field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins);
    t.field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins);
    t.op("Open", &SocialBtnsController::Open);
    t.op("Close", &SocialBtnsController::Close);
    t.op("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
    t.op("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
    t.op("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
    t.op("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
})

namespace {

// An unset mark reads as "false"; whatever else is stored counts as taken. The position is not
// checked, so callers must stay within 0 to 3.
bool taken(int position) {
    return Prefs::getString(SocialBtnsController::kUsedKeys[position], "false") != "false";
}

}  // namespace

void SocialBtnsController::awake() {
    instance = this;
}

void SocialBtnsController::onEnable() {
    // Each enabling goes through Open and so moves the rotation on as well.
    Open();
}

int SocialBtnsController::NextNetwork() {
    // Settled first, so the search below starts only when there is a free network to find.
    bool anyLeft = false;
    for (int i = 0; i < 4; ++i)
        anyLeft = anyLeft || !taken(i);
    if (!anyLeft) return -1;
    // Eight steps are more than enough. With 4 stored and only position 3 free, one step resets to
    // 0, three pass over the taken networks and the fifth returns 3.
    for (int step = 0; step < 8; ++step) {
        int p = Prefs::getInt("ScocialBtnType", 0);
        if (p < 0 || p > 3) {
            Prefs::setInt("ScocialBtnType", 0);
            continue;
        }
        if (!taken(p)) {
            // Moving on at once makes the next call offer another network if one is free. After
            // position 3 this stores 4, which the range check of the next call turns back into 0.
            Prefs::setInt("ScocialBtnType", p + 1);
            return p;
        }
        Prefs::setInt("ScocialBtnType", p == 3 ? 0 : p + 1);
    }
    return -1;
}

GameObject* SocialBtnsController::buttonAt(int position) const {
    switch (position) {
        case 0:
            return FacebookBtn.get();
        case 1:
            return YoutubeBtn.get();
        case 2:
            return TwitterBtn.get();
        case 3:
            return InstagramBtn.get();
        default:
            return nullptr;
    }
}

void SocialBtnsController::Open() {
    gameObject().setActive(true);
    if (FBCoinsTxt) FBCoinsTxt->setText(std::to_string(FBRewardCoins));
    if (YoutubeCoinsTxt) YoutubeCoinsTxt->setText(std::to_string(YoutubeRewardCoins));
    if (TwitterCoinsTxt) TwitterCoinsTxt->setText(std::to_string(TwitterRewardCoins));
    if (InstagramCoinsTxt) InstagramCoinsTxt->setText(std::to_string(InstagramRewardCoins));
    // Read before display moves the rotation on, so this is the position the search starts from
    // and may be 4.
    BtnType = Prefs::getInt("ScocialBtnType", 0);
    display();
}

void SocialBtnsController::display() {
    for (int i = 0; i < 4; ++i)
        PopupMotion::show(buttonAt(i), false);
    IsFoundPossibility = false;
    const int p = NextNetwork();
    // With all four taken, the buttons stay hidden and IsFoundPossibility stays false.
    if (p < 0) return;
    PopupMotion::show(buttonAt(p), true);
    IsFoundPossibility = true;
}

void SocialBtnsController::Close() {
    gameObject().setActive(false);
}

void SocialBtnsController::FacebookBtnClick() {
    if (taken(0)) return;  // paid once per network
    // The used mark is not written in this class; display reads the marks afresh and offers
    // whatever is free by then.
    if (AdManager* ads = AdManager::instance.get()) ads->FBLike(FBRewardCoins);
    display();
}

void SocialBtnsController::YoutubeBtnClick() {
    if (taken(1)) return;
    if (AdManager* ads = AdManager::instance.get()) ads->YoutubeSubscribe(YoutubeRewardCoins);
    display();
}

void SocialBtnsController::TwitterBtnClick() {
    if (taken(2)) return;
    if (AdManager* ads = AdManager::instance.get()) ads->TwitterFollow(TwitterRewardCoins);
    display();
}

void SocialBtnsController::InstagramBtnClick() {
    if (taken(3)) return;
    if (AdManager* ads = AdManager::instance.get()) ads->InstagramFollow(InstagramRewardCoins);
    display();
}

}  // namespace vantage::game
