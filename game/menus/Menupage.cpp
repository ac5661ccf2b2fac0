/*
 * Drives the menu's hub: it opens the other pages, takes the hub's content away and brings it
 * back, and looks after the background, music and fade that the pages share. Opening a page is a
 * chain of timed steps, with pausing_ blocking the back key and further openings of the missions
 * or settings while an advert pause runs. The static helpers go through Obj and do nothing when no
 * menu is loaded, so other pages can call them without a check.
 */
#include "game/menus/Menupage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/core/Upgradepage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"

namespace vantage::game {

Ref<Menupage> Menupage::Obj;
// Static, so it survives the menu being unloaded and tells the first visit of a run from a return.
bool Menupage::Isstarted = false;
bool Menupage::IsFromChallengespage = false;

VANTAGE_REGISTER(Menupage, [](auto& t) {
    t.field("Setanim", &Menupage::Setanim);
    t.field("Bganim", &Menupage::Bganim);
    t.field("Fadeobj", &Menupage::Fadeobj);
    t.field("AudiosourceMenu", &Menupage::AudiosourceMenu);
    t.field("Selectionaudiosource", &Menupage::Selectionaudiosource);
    t.field("Bgimage", &Menupage::Bgimage);
    t.field("Normlabg", &Menupage::Normlabg);
    t.field("Levelsbg", &Menupage::Levelsbg);
    t.field("Upgradebg", &Menupage::Upgradebg);
    t.field("Loadingset", &Menupage::Loadingset);
    t.field("Butttonsound", &Menupage::Butttonsound);
    t.field("Colorvalue", &Menupage::Colorvalue);
    t.field("laoding", &Menupage::laoding);
    t.field("IsMenupageopened", &Menupage::IsMenupageopened);
    t.field("Cashtext", &Menupage::Cashtext);
    t.field("Backonmenu", &Menupage::Backonmenu);
    t.op("Menupageup", &Menupage::Menupageup);
    t.op("MenupageDown", &Menupage::MenupageDown);
    t.op("ShowChallengespage", &Menupage::ShowChallengespage);
    t.op("ShowUpgradenow", &Menupage::ShowUpgradenow);
    t.op("ShowSettingsnow", &Menupage::ShowSettingsnow);
    t.op("Closepopup", &Menupage::Closepopup);
    t.op("Disablenow", &Menupage::Disablenow);
    t.op("Showachievements", &Menupage::Showachievements);
    t.op("Showleaderboard", &Menupage::Showleaderboard);
    t.op("Showmoregames", &Menupage::Showmoregames);
    t.op("Showprivacy", &Menupage::Showprivacy);
})

namespace {

// The pause before a page that may carry an advert.
constexpr float kAdvertPause = 6.0f;
constexpr float kBannerDelay = 15.0f;

void trigger(const Ref<Animator>& a, const char* name) {
    if (a) a->setTrigger(name);
}

void setActive(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

void reportPage(AdManager::PageType page, int level) {
    if (AdManager::instance) AdManager::instance->RunActions(page, level, 0);
}

}  // namespace

// The stored data is set up here because start already reads the coin balance.
void Menupage::awake() {
    Obj = this;
    Upgradepage::Initializedata();
}

void Menupage::onDestroy() {
    // A menu destroyed late must not clear the pointer of the one that replaced it.
    if (Obj.get() == this) Obj.reset();
}

// Time is set running first, since a level left from its pause page leaves the scale at 0. A
// return flagged by IsFromChallengespage goes on to the missions page after the advert pause.
void Menupage::start() {
    Time::setTimeScale(1);
    if (Bgimage) Bgimage->sprite = Normlabg;
    if (!Isstarted) {
        Isstarted = true;
        IsMenupageopened = true;
    } else if (IsFromChallengespage) {
        startRoutine(missionsAfterPause());
    }
    if (AudiosourceMenu) AudiosourceMenu->play();
    if (Selectionaudiosource) Selectionaudiosource->play();
    setActive(Loadingset, false);
    Menumusic(true);
    if (Cashtext) Cashtext->text = std::to_string(Upgradepage::CheckCash());
    if (Bganim) Bganim->transform().setLocalScale(Vec3(1.5f, 1.5f, 1.5f));
    reportPage(AdManager::PageType::Menu, 1);
    startRoutine(bannerLater());
}

// The wrapper is looked up after the wait, so one that appears within those 15 seconds still gets
// the call.
Routine Menupage::bannerLater() {
    co_await waitSeconds(kBannerDelay);
    if (AD_Wrapper::instance)
        AD_Wrapper::instance->ShowBanner(AD_Wrapper::AdPosition::Bottom,
                                         AD_Wrapper::AdSize::Banner);
}

// The picture is chosen by pointer to member, so a caller names one of the menu's sprites without
// holding it. A null pointer keeps the current sprite and only shows or hides the image.
void Menupage::Background(std::shared_ptr<Sprite> Menupage::*picture, bool shown) {
    if (!Obj || !Obj->Bgimage) return;
    if (picture) Obj->Bgimage->sprite = Obj.get()->*picture;
    Obj->Bgimage->gameObject().setActive(shown);
}

// Both tracks are started together in start and only muted here, so exactly one is heard and
// switching never restarts either.
void Menupage::Menumusic(bool menu) {
    if (!Obj) return;
    if (Obj->AudiosourceMenu) Obj->AudiosourceMenu->mute = !menu;
    if (Obj->Selectionaudiosource) Obj->Selectionaudiosource->mute = menu;
}

// Brings the hub back. MenupageDown leaves a Disablenow waiting for one second; without the
// cancel, a quick return would have its content switched off again. The content is activated
// before the trigger so that its animator can play it.
void Menupage::Menupageup() {
    cancelInvoke(&Menupage::Disablenow);
    if (Setanim) Setanim->gameObject().setActive(true);
    trigger(Setanim, "Setin");
    Background(&Menupage::Normlabg, true);
    BganimStatus(true, Colorvalue);
    Menumusic(true);
    if (Cashtext) Cashtext->text = std::to_string(Upgradepage::CheckCash());
    IsMenupageopened = true;
}

void Menupage::MenupageDown() {
    trigger(Setanim, "Setout");
    Closepopup();
    IsMenupageopened = false;
}

void Menupage::Closepopup() {
    Showfadeobj();
    // The second's delay leaves time for the exit animation and the fade before the content is
    // switched off.
    invoke(&Menupage::Disablenow, 1.0f);
}

void Menupage::Disablenow() {
    // The hub's object also carries the shared pieces every page uses, so
    // only its page content (the animated part) goes; the root stays.
    if (Setanim && &Setanim->gameObject() != &gameObject()) Setanim->gameObject().setActive(false);
}

void Menupage::ShowChallengespage() {
    if (pausing_) return;
    startRoutine(missionsAfterPause());
}

// After the 6 second pause the missions page is due at 6.5 seconds and the hub's content goes at
// 7, so the two overlap under the fade. Clearing pausing_ last keeps presses out until the change
// is under way.
Routine Menupage::missionsAfterPause() {
    pausing_ = true;
    setActive(laoding, true);
    if (AD_Wrapper::instance) AD_Wrapper::instance->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
    co_await waitSeconds(kAdvertPause);
    if (AD_Wrapper::instance) AD_Wrapper::instance->HideMREC();
    setActive(laoding, false);
    if (Missionselectionpage::Obj)
        Missionselectionpage::Obj->invoke(&Missionselectionpage::Missionselectionup, 0.5f);
    MenupageDown();
    Playbuttonsound();
    pausing_ = false;
}

// Opens without an advert pause: the weapons page is due after 0.5 seconds, and the hub's content
// goes after 1.
void Menupage::ShowUpgradenow() {
    if (Upgradepage::Obj) Upgradepage::Obj->invoke(&Upgradepage::Upgradeup, 0.5f);
    MenupageDown();
}

void Menupage::ShowSettingsnow() {
    if (pausing_) return;
    startRoutine(settingsAfterPause());
}

// Same pause as for the missions, but the settings open with no further delay and the hub is not
// taken down here.
Routine Menupage::settingsAfterPause() {
    pausing_ = true;
    setActive(laoding, true);
    if (AD_Wrapper::instance) AD_Wrapper::instance->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
    co_await waitSeconds(kAdvertPause);
    if (AD_Wrapper::instance) AD_Wrapper::instance->HideMREC();
    setActive(laoding, false);
    if (Settingspage::Obj) Settingspage::Obj->invoke(&Settingspage::Settingsup, 0.0f);
    Playbuttonsound();
    pausing_ = false;
}

void Menupage::Showmoregames() {
    Log::info("menu: more games");
    Playbuttonsound();
}

void Menupage::Showprivacy() {
    Log::info("menu: privacy policy");
    Playbuttonsound();
}

void Menupage::Showfadeobj() {
    if (!Obj || !Obj->Fadeobj) return;
    // Re-activating restarts its fade.
    Obj->Fadeobj->setActive(false);
    Obj->Fadeobj->setActive(true);
}

void Menupage::Playbuttonsound() {
    if (Obj && Obj->Butttonsound) Obj->Butttonsound->play();
}

// Switching the animator off leaves its object wherever the animation had it, so scale and
// position are put back by hand. The colour is applied in both cases.
void Menupage::BganimStatus(bool status, Color colorvalue) {
    if (!Obj || !Obj->Bganim) return;
    Animator& anim = *Obj->Bganim;
    anim.setEnabled(status);
    if (auto* picture = anim.getComponent<Image>()) picture->color = colorvalue;
    if (status) {
        anim.transform().setLocalScale(Vec3(1.5f, 1.5f, 1.5f));
    } else {
        anim.transform().setLocalScale(Vec3(1.0f));
        anim.transform().setLocalPosition(Vec3(0.0f));
    }
}

bool Menupage::Anypageopen() {
    const auto open = [](GameObject* g) { return g && g->activeSelf(); };
    return (Missionselectionpage::Obj && open(&Missionselectionpage::Obj->gameObject())) ||
           (Upgradepage::Obj && open(&Upgradepage::Obj->gameObject())) ||
           (Settingspage::Obj && open(&Settingspage::Obj->gameObject()));
}

// One press closes at most one page, and none during an advert pause, whether it is the hub's or
// the missions page's own. The hub's flag comes last because it may still be set with the settings
// open.
void Menupage::update() {
    if (!Input::get().backKeyDown() || pausing_) return;
    if (Missionselectionpage::Obj && Missionselectionpage::Obj->pausing()) return;
    // A sub-page goes back to the hub; on the hub the back key asks to leave.
    if (Settingspage::Obj && Settingspage::Obj->gameObject().activeSelf()) {
        Settingspage::Obj->SettingsDown();
    } else if (Upgradepage::Obj && Upgradepage::Obj->gameObject().activeSelf()) {
        Upgradepage::Obj->ShowMenunow();
    } else if (Missionselectionpage::Obj && Missionselectionpage::Obj->gameObject().activeSelf()) {
        Missionselectionpage::Obj->ShowMenunow();
    } else if (IsMenupageopened) {
        Backonmenu.invoke();
    }
}

}  // namespace vantage::game
