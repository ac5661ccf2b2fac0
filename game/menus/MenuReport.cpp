/*
 * Takes a snapshot of the menu as JSON by looking at which page objects are active, and changes
 * nothing. The stored coin balance is given beside the text of the page in front, so a stale label
 * shows up as a difference.
 */
#include "game/menus/MenuReport.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"

namespace vantage::game {

namespace {

// A page that is not loaded counts as closed.
template <typename Page>
bool up(const Ref<Page>& page) {
    return page && page->gameObject().activeSelf();
}

}  // namespace

nlohmann::json MenuReport::collect() {
    if (!Menupage::Obj) return nullptr;
    nlohmann::json j;
    const char* page = "main";
    const Text* shown = Menupage::Obj->Cashtext.get();
    // Sub-pages are tested before the hub's own flag, since ShowSettingsnow opens the settings
    // without clearing IsMenupageopened.
    if (up(Settingspage::Obj)) {
        page = "settings";
    } else if (up(Upgradepage::Obj)) {
        page = "weapons";
        shown = Upgradepage::Obj->Availablecahtext.get();
    } else if (up(Missionselectionpage::Obj)) {
        page = "missions";
        shown = Missionselectionpage::Obj->Cashtext.get();
    } else if (!Menupage::Obj->IsMenupageopened) {
        page = "none";  // between pages, or behind the loading screen
    }
    j["page"] = page;
    j["coins"] = Upgradepage::CheckCash();
    j["coinsShown"] = shown ? shown->text : "";
    j["missionsUnlocked"] = Prefs::getInt(Upgradepage::Totalmissionsunlocked, 1);
    j["Levelselected"] = UIcontrol::Levelselected;
    j["rifle"] = Upgradepage::Gunindexvalue;
    j["muted"] = Settingspage::IsMute;
    return j;
}

}  // namespace vantage::game
