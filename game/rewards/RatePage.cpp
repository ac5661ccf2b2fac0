/*
 * Shows the star rating page and tells listeners when the player has finished with it. Open clears
 * the page, StarClick fills the stars and reveals one of two buttons, and either button stores
 * IsRated, raises the listeners and closes. Listeners are static, so they can register whether or
 * not a page exists.
 */
#include "game/rewards/RatePage.h"

#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/AdManager.h"
#include "game/rewards/PopupMotion.h"

namespace vantage::game {

Ref<RatePage> RatePage::instance;
std::map<int, RatePage::RateSuccessCheck> RatePage::RateSuccessCallBack;

VANTAGE_REGISTER(RatePage, [](auto& t) {
    t.field("PopUp", &RatePage::PopUp);
    t.field("FillStars", &RatePage::FillStars);
    t.field("RateBtn", &RatePage::RateBtn);
    t.field("ThankYouBtn", &RatePage::ThankYouBtn);
    t.field("Desc", &RatePage::Desc);
    t.op("Open", &RatePage::Open);
    t.op("StarClick", &RatePage::StarClick);
    t.op("RateClick", &RatePage::RateClick);
    t.op("ThankYouClick", &RatePage::ThankYouClick);
    t.op("Close", &RatePage::Close);
})

int RatePage::listen(RateSuccessCheck handler) {
    static int next = 1;
    // Tokens start at 1 and count up, so a holder's initial 0 matches no listener and unlisten
    // with it removes nothing.
    RateSuccessCallBack[next] = std::move(handler);
    return next++;
}

void RatePage::unlisten(int token) {
    RateSuccessCallBack.erase(token);
}

void RatePage::raise() {
    // A copy: a listener may leave while it is told.
    const auto listeners = RateSuccessCallBack;
    for (const auto& [token, handler] : listeners)
        if (handler) handler();
}

std::string RatePage::StoreLink() {
    return std::string(UrlOpener::buildStoreScheme()) + "://details?id=" + Application::packageId();
}

void RatePage::awake() {
    instance = this;
    gameObject().setActive(false);
}

void RatePage::Open() {
    gameObject().setActive(true);
    // With the stars and both buttons hidden, the player has to pick a star before anything can be
    // confirmed.
    for (const auto& star : FillStars)
        PopupMotion::show(star.get(), false);
    PopupMotion::show(RateBtn.get(), false);
    PopupMotion::show(ThankYouBtn.get(), false);
    PopupMotion::slideIn(PopUp.get(), {0, 0, 0});
}

void RatePage::StarClick(int StarCount) {
    PopupMotion::show(RateBtn.get(), false);
    PopupMotion::show(ThankYouBtn.get(), false);
    // Indexes start at 0, so a count of 3 fills stars 0, 1 and 2 and empties the rest, also when
    // the player lowers the choice.
    for (size_t i = 0; i < FillStars.size(); ++i)
        PopupMotion::show(FillStars[i].get(), int(i) < StarCount);
    PopupMotion::show(StarCount > 3 ? RateBtn.get() : ThankYouBtn.get(), true);
}

void RatePage::RateClick() {
    // Stored before raise, so a listener that reads the mark already finds it set.
    Prefs::setString("IsRated", "true");
    UrlOpener::get().open(StoreLink());
    raise();
    Close();
}

void RatePage::ThankYouClick() {
    Prefs::setString("IsRated", "true");
    raise();
    Close();
}

void RatePage::Close() {
    gameObject().setActive(false);
}

}  // namespace vantage::game
