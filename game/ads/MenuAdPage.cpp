/*
 * Runs the menu advert page: Open schedules Show after a delay, Show fades the picture in and
 * brings up the close button later, and Close hides the page and hands control back to
 * AdManager::RunActions. A click opens the configured link and then takes the same way out as
 * Close.
 */
#include "game/ads/MenuAdPage.h"

#include "engine/core/Registry.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdManager.h"
#include "game/ads/Ad_Configs.h"

namespace vantage::game {

Ref<MenuAdPage> MenuAdPage::instance;

VANTAGE_REGISTER(MenuAdPage, [](auto& t) {
    t.field("MenuAdImg", &MenuAdPage::MenuAdImg);
    t.field("CloseBtn", &MenuAdPage::CloseBtn);
    t.op("Open", &MenuAdPage::Open);
    t.op("Show", &MenuAdPage::Show);
    t.op("Close", &MenuAdPage::Close);
    t.op("MenuAdClick", &MenuAdPage::MenuAdClick);
    t.op("SetMenuAdTexture", &MenuAdPage::SetMenuAdTexture);
})

void MenuAdPage::awake() {
    instance = this;
    // The page hides itself once the instance is set, so other code can still reach it to call
    // Open.
    gameObject().setActive(false);
}

void MenuAdPage::Open() {
    AdManager* ads = AdManager::instance.get();
    // Named calls run while the page is hidden, so the showing can wait here.
    invoke(&MenuAdPage::Show, ads ? ads->menuAdDelay : 1.0f);
}

void MenuAdPage::Show() {
    gameObject().setActive(true);
    if (RawImage* img = MenuAdImg.get()) {
        // The texture is taken when the page shows, not when Open is called, so one that arrives
        // during the delay is still used.
        if (AdManager* ads = AdManager::instance.get()) img->texture = ads->MenuAdTexture;
        Color c = img->color;
        // Starts transparent, so the picture does not flash at full opacity before the fade's
        // first step. The fade changes alpha only and keeps the colour.
        c.a = 0;
        img->color = c;
        Tweens::get().valueTo(gameObject(), {.time = 1.0f,
                                             .from = 0,
                                             .to = 1,
                                             .ignoreTimeScale = true,
                                             .onUpdateFn = [target = MenuAdImg](float a) {
                                                 // The picture may be destroyed during the one-second
                                                 // fade, so each step tests the reference again.
                                                 if (!target) return;
                                                 Color k = target->color;
                                                 k.a = a;
                                                 target->color = k;
                                             }});
    }
    if (GameObject* close = CloseBtn.get()) {
        // Reopening can interrupt an earlier spring partway. Stopping it and restoring full scale
        // gives scaleFrom the right size to end at; otherwise the button could stay shrunken.
        Tweens::get().stopTweens(*close);
        close->transform().setLocalScale({1, 1, 1});
        // The button springs up over 0.4 seconds after a 2.5 second delay, in real time, so a
        // paused game does not hold it back.
        Tweens::get().scaleFrom(*close, {.x = 0,
                                         .y = 0,
                                         .time = 0.4f,
                                         .delay = 2.5f,
                                         .isLocal = true,
                                         .easeType = Ease::Spring,
                                         .ignoreTimeScale = true});
    }
}

void MenuAdPage::Close() {
    gameObject().setActive(false);
    if (AdManager* ads = AdManager::instance.get())
        ads->RunActions(AdManager::PageType::Menu, 1, 0);
}

void MenuAdPage::MenuAdClick() {
    if (AdManager* ads = AdManager::instance.get())
        UrlOpener::get().open(ads->configs().MenuAdLinkTo);
    Close();
}

}  // namespace vantage::game
