/*
 * Runs the weapon page and the stored progress behind it. The statics read and write the balance
 * and an unlock text with one character per rifle, '1' meaning owned. Upgradeup opens the page and
 * UpgradeDown closes it after a delay, while the button handlers change Gunindexvalue or the store
 * and then call CheckGuns to redraw from both. Play hands over to a delayed level load that runs
 * on the menu's object.
 */
#include "game/core/Upgradepage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"

namespace vantage::game {

// Changing the text of a key makes Initializedata find it missing and write the first-run default
// under the new name.
std::string Upgradepage::Gunsunlocked = "Gunsunlockedquillfen";
std::string Upgradepage::Totalcash = "Totalcashquillfen";
std::string Upgradepage::Totalmissionsunlocked = "Totalmissionsunlockedquillfen";
std::string Upgradepage::Sensitivityvalue = "Sensitivityvaluequillfen";
int Upgradepage::Gunindexvalue = 0;
int Upgradepage::Showwatchvideopopupcount = 0;
Ref<Upgradepage> Upgradepage::Obj;

VANTAGE_REGISTER(Upgradepage, [](auto& t) {
    t.field("Setanim", &Upgradepage::Setanim);
    t.field("Upgradecam", &Upgradepage::Upgradecam);
    t.field("Buytbutton", &Upgradepage::Buytbutton);
    t.field("Playbutton", &Upgradepage::Playbutton);
    t.field("Loadingset", &Upgradepage::Loadingset);
    t.field("Bikescosts", &Upgradepage::Bikescosts);
    t.field("_Pricetext", &Upgradepage::_Pricetext);
    t.field("Availablecahtext", &Upgradepage::Availablecahtext);
    t.field("Allweapons", &Upgradepage::Allweapons);
    t.field("Watchvideopopup", &Upgradepage::Watchvideopopup);
    t.field("Assignpower", &Upgradepage::Assignpower);
    t.field("Assigndamage", &Upgradepage::Assigndamage);
    t.field("Assignbullets", &Upgradepage::Assignbullets);
    t.field("Nextbutton", &Upgradepage::Nextbutton);
    t.field("Previousbutton", &Upgradepage::Previousbutton);
    t.field("UpgradeWeapons", &Upgradepage::UpgradeWeapons);
    t.field("Allguns", &Upgradepage::Allguns);
    t.field("Colorvalue", &Upgradepage::Colorvalue);
    t.field("Gunanim", &Upgradepage::Gunanim);
    t.field("IsWatchvideopopupopened", &Upgradepage::IsWatchvideopopupopened);
    t.field("Gunnametext", &Upgradepage::Gunnametext);
    t.field("Gunnames", &Upgradepage::Gunnames);
    t.field("Powerbar", &Upgradepage::Powerbar);
    t.field("Damagebar", &Upgradepage::Damagebar);
    t.field("Bulletsbar", &Upgradepage::Bulletsbar);
    t.field("Maxpower", &Upgradepage::Maxpower);
    t.field("Maxdamage", &Upgradepage::Maxdamage);
    t.field("Maxbullets", &Upgradepage::Maxbullets);
    t.op("Upgradeup", &Upgradepage::Upgradeup);
    t.op("UpgradeDown", &Upgradepage::UpgradeDown);
    t.op("Disablenow", &Upgradepage::Disablenow);
    t.op("Nextbuttonclicked", &Upgradepage::Nextbuttonclicked);
    t.op("Prevbuttonclicked", &Upgradepage::Prevbuttonclicked);
    t.op("Purchasegunnow", &Upgradepage::Purchasegunnow);
    t.op("Playbuttonclicked", &Upgradepage::Playbuttonclicked);
    t.op("Backbuttonclicked", &Upgradepage::Backbuttonclicked);
    t.op("ShowMenunow", &Upgradepage::ShowMenunow);
    t.op("Watchvideounlockgun", &Upgradepage::Watchvideounlockgun);
    t.op("Closewatchvideopopup", &Upgradepage::Closewatchvideopopup);
    t.op("CheckGuns", &Upgradepage::CheckGuns);
    t.op("CheckCashfunc", &Upgradepage::CheckCashfunc);
})

namespace {

// The first rifle starts owned. The length matters too: Unlockbikenow and Purchasegun refuse an
// index beyond the stored text.
constexpr const char* kFirstRunUnlocks = "10000000000000000000000";
// The wait behind the loading screen before the level loads.
constexpr float kLevelPause = 6.0f;
// From this index on the next arrow is shown dimmed.
constexpr int kLastBrightNext = 18;

void setActive(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

void setText(const Ref<Text>& t, std::string value) {
    if (t) t->text = std::move(value);
}

// The selected level is read after the wait, not when the routine starts, so the value at that
// later moment decides what loads.
Routine loadLevelLater() {
    co_await waitSeconds(kLevelPause);
    SceneManager::get().loadSceneAsync(Levelshandler::sceneOf(UIcontrol::Levelselected));
}

// A figure of 30 with a largest of 40 fills 0.75 of the bar. A largest of zero or less empties it
// instead of dividing by zero.
void setBar(const Ref<Image>& bar, int value, int most) {
    if (bar) bar->setFillAmount(most > 0 ? float(value) / float(most) : 0.0f);
}

// Callers add and subtract in 64 bits so the sum cannot overflow before the clamp: 2147483647 plus
// 100 is stored as 2147483647.
void storeBalance(int64_t balance) {
    Prefs::setInt(Upgradepage::Totalcash, int(std::clamp<int64_t>(balance, INT32_MIN, INT32_MAX)));
}

}  // namespace

void Upgradepage::Initializedata() {
    const Prefs::Batch defaults;
    if (!Prefs::hasKey(Gunsunlocked)) Prefs::setString(Gunsunlocked, kFirstRunUnlocks);
    if (!Prefs::hasKey(Totalcash)) Prefs::setInt(Totalcash, 0);
    if (!Prefs::hasKey(Totalmissionsunlocked)) Prefs::setInt(Totalmissionsunlocked, 1);
    if (!Prefs::hasKey(Sensitivityvalue)) Prefs::setInt(Sensitivityvalue, 5);
}

void Upgradepage::Addcash(int Cashvalue) {
    storeBalance(int64_t(CheckCash()) + Cashvalue);
}

// Does not test for enough coins: taking 80 from 50 stores -30. Purchasegun makes that test before
// it calls here.
void Upgradepage::Deductcash(int Cashvalue) {
    storeBalance(int64_t(CheckCash()) - Cashvalue);
}

int Upgradepage::CheckCash() {
    return Prefs::getInt(Totalcash);
}

void Upgradepage::Unlockbikenow(int indexvalue) {
    std::string unlocks = Prefs::getString(Gunsunlocked);
    if (indexvalue < 0 || size_t(indexvalue) >= unlocks.size()) {
        Log::error("Unlockbikenow: weapon ", indexvalue, " is outside the unlock text (",
                   unlocks.size(), " weapons)");
        return;
    }
    unlocks[size_t(indexvalue)] = '1';
    Prefs::setString(Gunsunlocked, unlocks);
}

// Both refusals come before the first write. The index must be tested here as well, because
// Unlockbikenow only logs a bad one and returns, and the price would then be taken for nothing. A
// balance equal to the price is enough and leaves 0.
bool Upgradepage::Purchasegun(int indexvalue, int price) {
    if (CheckCash() < price) return false;
    if (indexvalue < 0 || size_t(indexvalue) >= Prefs::getString(Gunsunlocked).size()) {
        Log::error("Purchasegun: weapon ", indexvalue, " is outside the unlock text; not bought");
        return false;
    }
    // Must live until the function returns, so that it spans both the unlock and the payment.
    const Prefs::Batch purchase;
    Unlockbikenow(indexvalue);
    Deductcash(price);
    return true;
}

// An index outside the unlock text counts as not owned, so callers need no range test of their
// own.
bool Upgradepage::Owned(int indexvalue) {
    const std::string unlocks = Prefs::getString(Gunsunlocked);
    return indexvalue >= 0 && size_t(indexvalue) < unlocks.size() &&
           unlocks[size_t(indexvalue)] == '1';
}

void Upgradepage::awake() {
    // Published before the object is switched off, so the page can be reached through Obj while it
    // is hidden.
    Obj = this;
    gameObject().setActive(false);
}

void Upgradepage::onDestroy() {
    // Another page may have put itself in Obj since; only the current holder may clear it.
    if (Obj.get() == this) Obj.reset();
}

void Upgradepage::Upgradeup() {
    // UpgradeDown leaves Disablenow pending for a second. Without this, a page reopened within
    // that second would be hidden again.
    cancelInvoke(&Upgradepage::Disablenow);
    setActive(Allweapons, true);
    gameObject().setActive(true);
    if (Setanim) Setanim->setTrigger("Setin");
    if (Upgradecam) Upgradecam->setEnabled(true);
    CheckGuns();
    CheckCashfunc();
    // The turntable's camera shows through where the picture was.
    Menupage::Background(&Menupage::Upgradebg, false);
    Menupage::BganimStatus(false, Colorvalue);
    Menupage::Menumusic(false);
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::PageType::Upgrade, UIcontrol::Levelselected, 0);
    // Comes after the normal redraw because the offer may move Gunindexvalue to a locked rifle and
    // draw the page anew.
    if (Showwatchvideopopupcount > 0) Checkwatchvideopopup();
}

void Upgradepage::UpgradeDown() {
    setActive(Allweapons, false);
    if (Setanim) Setanim->setTrigger("Setout");
    Menupage::Showfadeobj();
    // The object and its camera stay on for this second after the "Setout" trigger; Disablenow
    // then switches both off and restores the background.
    invoke(&Upgradepage::Disablenow, 1.0f);
}

void Upgradepage::Disablenow() {
    if (Upgradecam) Upgradecam->setEnabled(false);
    gameObject().setActive(false);
    Menupage::Background(nullptr, true);
}

// Fills the texts and bars from the rifle's entry in UpgradeWeapons. An index without an entry is
// logged and leaves the earlier figures standing.
void Upgradepage::showFigures(int i) {
    if (i < 0 || size_t(i) >= UpgradeWeapons.size()) {
        Log::error("weapon page: no figures for rifle ", i);
        return;
    }
    const Weapons& w = UpgradeWeapons[size_t(i)];
    setText(Assigndamage, std::to_string(w.Damage));
    setText(Assignpower, std::to_string(w.Powervalue));
    setText(Assignbullets, std::to_string(w.Bullets));
    setBar(Powerbar, w.Powervalue, Maxpower);
    setBar(Damagebar, w.Damage, Maxdamage);
    setBar(Bulletsbar, w.Bullets, Maxbullets);
    if (size_t(i) < Gunnames.size()) setText(Gunnametext, Gunnames[size_t(i)]);
}

// Redraws what depends on Gunindexvalue and ownership: the buy or play button, price, figures,
// arrows and model. Call it after changing either, as the handlers here do, or the page keeps
// showing the earlier rifle.
void Upgradepage::CheckGuns() {
    const int i = Gunindexvalue;
    setActive(Buytbutton, false);
    setActive(Playbutton, false);
    if (Owned(i)) {
        setActive(Playbutton, true);
    } else {
        setActive(Buytbutton, true);
        if (i >= 0 && size_t(i) < Bikescosts.size())
            setText(_Pricetext, std::to_string(Bikescosts[size_t(i)]));
    }
    showFigures(i);
    if (Nextbutton && Previousbutton) {
        // Both arrows take the previous arrow's tint at full opacity, which undoes the dimming of
        // an earlier call before the ends are dimmed again.
        Color c = Previousbutton->color;
        c.a = 1;
        Nextbutton->color = c;
        Previousbutton->color = c;
        if (i <= 0) Previousbutton->color.a = 0.5f;
        // Index 18 still leaves the arrow bright and 19 dims it. This is only a look:
        // Nextbuttonclicked stops at the end of Allguns, whatever the arrow shows.
        if (i > kLastBrightNext) Nextbutton->color.a = 0.5f;
    }
    // Hiding all models first keeps at most one visible; an index outside the list shows none.
    for (const auto& gun : Allguns)
        setActive(gun, false);
    if (i >= 0 && size_t(i) < Allguns.size()) setActive(Allguns[size_t(i)], true);
}

void Upgradepage::CheckCashfunc() {
    setText(Availablecahtext, std::to_string(CheckCash()));
}

void Upgradepage::Nextbuttonclicked() {
    // The size is made an int before subtracting, so an empty list gives -1 and the index stays
    // put; unsigned arithmetic would wrap to a huge number.
    if (Gunindexvalue < int(Allguns.size()) - 1) ++Gunindexvalue;
    CheckGuns();
    Menupage::Playbuttonsound();
    if (Gunanim) Gunanim->setTrigger("Rotateonce");
}

void Upgradepage::Prevbuttonclicked() {
    if (Gunindexvalue > 0) --Gunindexvalue;
    CheckGuns();
    Menupage::Playbuttonsound();
    if (Gunanim) Gunanim->setTrigger("Rotateonce");
}

// The result of Purchasegun can be ignored because the two checks below read ownership and balance
// back from the store, so a refused purchase redraws the page as it was.
void Upgradepage::Purchasegunnow() {
    const int i = Gunindexvalue;
    if (i >= 0 && size_t(i) < Bikescosts.size())
        Purchasegun(i, Bikescosts[size_t(i)]);
    else
        Log::error("weapon page: no price for rifle ", i, "; not bought");
    CheckGuns();
    CheckCashfunc();
    Menupage::Playbuttonsound();
}

void Upgradepage::Playbuttonclicked() {
    // The play button shows only for an owned rifle; a press that comes
    // another way must not start a level with a rifle the player lacks.
    if (loading_ || !Owned(Gunindexvalue)) return;
    // Nothing in this class sets it back, so a second press during the wait cannot start another
    // load.
    loading_ = true;
    if (Upgradecam) Upgradecam->setEnabled(false);
    setActive(Loadingset, true);
    // The routine belongs to the menu's hub, which stays active while this page hides.
    if (Menupage::Obj)
        Menupage::Obj->startRoutine(loadLevelLater());
    else
        SceneManager::get().loadSceneAsync(Levelshandler::sceneOf(UIcontrol::Levelselected));
    gameObject().setActive(false);
    Menupage::Playbuttonsound();
}

void Upgradepage::Backbuttonclicked() {
    // Leads back to mission selection only when the page was entered from there; otherwise the
    // press just plays the sound. The half second brings the other page up before Disablenow runs
    // at one second.
    if (Menupage::IsFromChallengespage) {
        UpgradeDown();
        if (Missionselectionpage::Obj)
            Missionselectionpage::Obj->invoke(&Missionselectionpage::Missionselectionup, 0.5f);
    }
    Menupage::Playbuttonsound();
}

void Upgradepage::ShowMenunow() {
    UpgradeDown();
    if (Menupage::Obj) Menupage::Obj->invoke(&Menupage::Menupageup, 0.5f);
    Menupage::Playbuttonsound();
}

void Upgradepage::Checkwatchvideopopup() {
    // Closewatchvideopopup leaves this flag set, so closing the offer does not let it open again.
    if (IsWatchvideopopupopened) return;
    const std::string unlocks = Prefs::getString(Gunsunlocked);
    // Finds the first locked rifle: an unlock text starting "1101" gives index 2.
    const size_t found = unlocks.find('0');
    int first = found == std::string::npos ? 0 : int(found);
    // An offer beyond the rifles that exist has no model to show.
    if (first >= int(Allguns.size())) first = 0;
    for (const auto& gun : Allguns)
        setActive(gun, false);
    if (size_t(first) < Allguns.size()) setActive(Allguns[size_t(first)], true);
    Gunindexvalue = first;
    // The page under the offer follows the offered rifle.
    CheckGuns();
    if (first <= 29) {
        setActive(Watchvideopopup, true);
        IsWatchvideopopupopened = true;
    }
}

void Upgradepage::Watchvideounlockgun() {
    if (!AD_Wrapper::instance) return;
    // The reward callback runs later, so it holds a Ref and tests it before touching the page
    // instead of relying on a raw pointer.
    const Ref<Upgradepage> self = this;
    AD_Wrapper::instance->ShowRewarded([self] {
        if (!self) return;
        // Uses the index as it stands when the reward arrives, not a copy taken at the press.
        Unlockbikenow(Gunindexvalue);
        self->CheckGuns();
        self->Closewatchvideopopup();
    });
}

void Upgradepage::Closewatchvideopopup() {
    setActive(Watchvideopopup, false);
    CheckGuns();
}

}  // namespace vantage::game
