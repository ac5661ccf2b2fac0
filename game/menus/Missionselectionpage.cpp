/*
 * Shows the row of missions, scrolls it, and turns a press into the level to play.
 * Missionselectionup refreshes locks, coins and scroll position as the page opens. A press runs
 * from Challengeclicked into a routine that waits out the advert pause, then writes
 * UIcontrol::Levelselected and moves on to the weapon page. Leaving takes two timers:
 * MissionselectionDown hides this object after one second, while the next page comes up after half
 * a second, so the two overlap. The unlocked count in Prefs decides the locks, the scroll position
 * and whether a press is accepted.
 */
#include "game/menus/Missionselectionpage.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Menupage.h"

namespace vantage::game {

Ref<Missionselectionpage> Missionselectionpage::Obj;

VANTAGE_REGISTER(Missionselectionpage, [](auto& t) {
    t.field("Setanim", &Missionselectionpage::Setanim);
    t.field("Totallocks", &Missionselectionpage::Totallocks);
    t.field("Totalunlocks", &Missionselectionpage::Totalunlocks);
    t.field("_scrollrectref", &Missionselectionpage::_scrollrectref);
    t.field("laoding", &Missionselectionpage::laoding);
    t.field("Colorvalue", &Missionselectionpage::Colorvalue);
    t.field("Missionrow", &Missionselectionpage::Missionrow);
    t.field("Cashtext", &Missionselectionpage::Cashtext);
    t.field("Rowstart", &Missionselectionpage::Rowstart);
    t.field("Rowtravel", &Missionselectionpage::Rowtravel);
    t.op("Missionselectionup", &Missionselectionpage::Missionselectionup);
    t.op("MissionselectionDown", &Missionselectionpage::MissionselectionDown);
    t.op("Disablenow", &Missionselectionpage::Disablenow);
    t.op("CheckAllLevels", &Missionselectionpage::CheckAllLevels);
    t.op("Challengeclicked", &Missionselectionpage::Challengeclicked);
    t.op("ShowUpgradepage", &Missionselectionpage::ShowUpgradepage);
    t.op("ShowMenunow", &Missionselectionpage::ShowMenunow);
    t.op("Showmodenow", &Missionselectionpage::Showmodenow);
})

namespace {

// The row is laid out for this many missions.
constexpr int kMissions = 15;
constexpr float kAdvertPause = 6.0f;

void setActive(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

// Obj is set before the object hides itself, so other pages can still reach the hidden page and
// open it.
void Missionselectionpage::awake() {
    Obj = this;
    gameObject().setActive(false);
}

// Clears Obj only while it still points here; an instance that woke later and took it over keeps
// its place.
void Missionselectionpage::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

// With Rowstart 0 and Rowtravel 1000, a scroll value of 0.4 puts the row at x = -400.
void Missionselectionpage::update() {
    if (Missionrow && _scrollrectref)
        Missionrow->anchoredPosition.x = Rowstart - _scrollrectref->value * Rowtravel;
}

void Missionselectionpage::Missionselectionup() {
    // Reopened within a second of closing, the page would otherwise be hidden again by the timer
    // MissionselectionDown left running.
    cancelInvoke(&Missionselectionpage::Disablenow);
    Menupage::Background(&Menupage::Levelsbg, true);
    Menupage::BganimStatus(false, Colorvalue);
    gameObject().setActive(true);
    if (Setanim) Setanim->setTrigger("Setin");
    CheckAllLevels();
    if (Cashtext) Cashtext->text = std::to_string(Upgradepage::CheckCash());
    Menupage::Menumusic(false);
    // Scrolls towards the newest unlocked mission: 6 unlocked gives 6 / 15 = 0.4. The clamp holds
    // counts above 15 at the end of the row.
    const float unlocked = float(Prefs::getInt(Upgradepage::Totalmissionsunlocked));
    if (_scrollrectref) _scrollrectref->setValue(std::clamp(unlocked / kMissions, 0.0f, 1.0f));
    // Places the row now, from the value just set, instead of waiting for the next frame.
    update();
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::PageType::LvlSelection, UIcontrol::Levelselected,
                                        0);
}

void Missionselectionpage::MissionselectionDown() {
    if (Setanim) Setanim->setTrigger("Setout");
    Menupage::Showfadeobj();
    invoke(&Missionselectionpage::Disablenow, 1.0f);
}

void Missionselectionpage::Disablenow() {
    gameObject().setActive(false);
}

void Missionselectionpage::CheckAllLevels() {
    const int unlocked = Prefs::getInt(Upgradepage::Totalmissionsunlocked);
    // With 3 unlocked, indices 0 to 2 are open and the rest locked. Totalunlocks may be shorter
    // than Totallocks, hence its own bounds check.
    for (size_t i = 0; i < Totallocks.size(); ++i) {
        const bool open = int(i) < unlocked;
        setActive(Totallocks[i], !open);
        if (i < Totalunlocks.size()) setActive(Totalunlocks[i], open);
    }
}

void Missionselectionpage::Challengeclicked(int Number) {
    if (pausing_) return;  // one pause at a time
    startRoutine(selectAfterPause(Number));
}

Routine Missionselectionpage::selectAfterPause(int Number) {
    pausing_ = true;
    setActive(laoding, true);
    if (AD_Wrapper::instance) AD_Wrapper::instance->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
    co_await waitSeconds(kAdvertPause);
    if (AD_Wrapper::instance) AD_Wrapper::instance->HideMREC();
    setActive(laoding, false);
    pausing_ = false;
    // Number counts from 0 and Levelselected from 1: with 5 unlocked, press 4 stores level 5 and
    // press 5 is refused. The count is read after the wait, so it is current when the press is
    // judged. A refused press leaves the page open and only clicks.
    if (Number >= 0 && Number < Prefs::getInt(Upgradepage::Totalmissionsunlocked)) {
        UIcontrol::Levelselected = Number + 1;
        Menupage::IsFromChallengespage = true;
        ShowUpgradepage();
    }
    Menupage::Playbuttonsound();
}

void Missionselectionpage::ShowUpgradepage() {
    MissionselectionDown();
    // The timer is started on the weapon page's own component, not on this page, which is about to
    // be switched off.
    if (Upgradepage::Obj) Upgradepage::Obj->invoke(&Upgradepage::Upgradeup, 0.5f);
    Menupage::Playbuttonsound();
}

void Missionselectionpage::ShowMenunow() {
    MissionselectionDown();
    if (Menupage::Obj) Menupage::Obj->invoke(&Menupage::Menupageup, 0.5f);
    Menupage::Playbuttonsound();
}

void Missionselectionpage::Showmodenow() {
    ShowMenunow();
}

}  // namespace vantage::game
