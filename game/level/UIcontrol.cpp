/*
 * Runs one attempt at a level, from the opening texts through the countdown to a win or a fail.
 * Start fills the display from the per-level tables, then updateTimer counts down and opens the
 * second-chance page once the time is used up. That page either runs out into ShowLevelFail or is
 * left through Resumegame. Whichever ending comes first sets IsLevelfail or IsLevelcomplete, and
 * the timer, the second-chance page and both endings test the two flags before they change the
 * level's state. The handlers of the controls mostly flip static flags and tell the tutorial, when
 * there is one, what was pressed.
 */
#include "game/level/UIcontrol.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/AdManager.h"
#include "game/ai/AIproperties.h"
#include "game/core/Upgradepage.h"
#include "game/level/Tutorial.h"
#include "game/player/playercontroller.h"
#include "game/weapons/genericShooter.h"

namespace vantage::game {

Ref<UIcontrol> UIcontrol::Obj;
int UIcontrol::Levelselected = 1;
int UIcontrol::Leveltarget = 0;
int UIcontrol::Noofenemieskilled = 0;
int UIcontrol::Noofheadshots = 0;
bool UIcontrol::Enableshoot = false;
bool UIcontrol::Enablezoom = false;
bool UIcontrol::CheckCrouch = false;
bool UIcontrol::CheckJump = false;
float UIcontrol::Changefieldview = 30;
float UIcontrol::diffval = 0;

VANTAGE_REGISTER(UIcontrol, [](auto& t) {
    t.field("Levelobjectives", &UIcontrol::Levelobjectives);
    t.field("AllLevelCausetexts", &UIcontrol::AllLevelCausetexts);
    t.field("Timervalues", &UIcontrol::Timervalues);
    t.field("LevelHealthvalues", &UIcontrol::LevelHealthvalues);
    t.field("LevelRewardvalues", &UIcontrol::LevelRewardvalues);
    t.field("Crosshair", &UIcontrol::Crosshair);
    t.field("Sniperscope", &UIcontrol::Sniperscope);
    t.field("Allsniperscopes", &UIcontrol::Allsniperscopes);
    t.field("Targettext", &UIcontrol::Targettext);
    t.field("Timertext", &UIcontrol::Timertext);
    t.field("LevelObjectivetext", &UIcontrol::LevelObjectivetext);
    t.field("Levelcausetext", &UIcontrol::Levelcausetext);
    t.field("Causetextobj", &UIcontrol::Causetextobj);
    t.field("Healthvalue", &UIcontrol::Healthvalue);
    t.field("Hiteffect", &UIcontrol::Hiteffect);
    t.field("Bloodlevel1", &UIcontrol::Bloodlevel1);
    t.field("Bloodlevel2", &UIcontrol::Bloodlevel2);
    t.field("Bloodlevel3", &UIcontrol::Bloodlevel3);
    t.field("Headshotobj", &UIcontrol::Headshotobj);
    t.field("Chopperalertmessageobj", &UIcontrol::Chopperalertmessageobj);
    t.field("Mapset", &UIcontrol::Mapset);
    t.field("Allcontrols", &UIcontrol::Allcontrols);
    t.field("_Zoomslider", &UIcontrol::_Zoomslider);
    t.field("Scopeflashobj", &UIcontrol::Scopeflashobj);
    t.field("Levelcompleteset", &UIcontrol::Levelcompleteset);
    t.field("Totalkills", &UIcontrol::Totalkills);
    t.field("Totalheadshots", &UIcontrol::Totalheadshots);
    t.field("Totalreward", &UIcontrol::Totalreward);
    t.field("Totalcoinstext", &UIcontrol::Totalcoinstext);
    t.field("Nextbuttontext", &UIcontrol::Nextbuttontext);
    t.field("Endheadingtext", &UIcontrol::Endheadingtext);
    t.field("Endcausetext", &UIcontrol::Endcausetext);
    t.field("Pauseset", &UIcontrol::Pauseset);
    t.field("Resumepageset", &UIcontrol::Resumepageset);
    t.field("Resumefillimg", &UIcontrol::Resumefillimg);
    t.field("Loadingset", &UIcontrol::Loadingset);
    t.field("Loadingtext", &UIcontrol::Loadingtext);
    t.field("RandomLoadingtexts", &UIcontrol::RandomLoadingtexts);
    t.field("Tutorialobj", &UIcontrol::Tutorialobj);
    t.field("Ambiencesource", &UIcontrol::Ambiencesource);
    t.field("Othersoundsource", &UIcontrol::Othersoundsource);
    t.field("Othersoundclips", &UIcontrol::Othersoundclips);
    t.field("AllAIagents", &UIcontrol::AllAIagents);
    t.field("LevelTimervalue", &UIcontrol::LevelTimervalue);
    t.op("Settarget", &UIcontrol::Settarget);
    t.op("ShowResuemPage", &UIcontrol::ShowResuemPage);
    t.op("HideResumepage", &UIcontrol::HideResumepage);
    t.op("Resumegame", &UIcontrol::Resumegame);
    t.op("Watchvideobuttonclicked", &UIcontrol::Watchvideobuttonclicked);
    t.op("ShowLevelFail", &UIcontrol::ShowLevelFail);
    t.op("ShowLevelComplete", &UIcontrol::ShowLevelComplete);
    t.op("WatchvideGetReward", &UIcontrol::WatchvideGetReward);
    t.op("DisEngageallAgents", &UIcontrol::DisEngageallAgents);
    t.op("EnableEngageallAgents", &UIcontrol::EnableEngageallAgents);
    t.op("Showpauseset", &UIcontrol::Showpauseset);
    t.op("Hidepauseset", &UIcontrol::Hidepauseset);
    t.op("Gotohomenow", &UIcontrol::Gotohomenow);
    t.op("Shootnow", &UIcontrol::Shootnow);
    t.op("Stopshootnow", &UIcontrol::Stopshootnow);
    t.op("CheckZoomstatus", &UIcontrol::CheckZoomstatus);
    t.op("CheckZoomSlidervalue", &UIcontrol::CheckZoomSlidervalue);
    t.op("CheckCrouchStatus", &UIcontrol::CheckCrouchStatus);
    t.op("CheckJumpfunc", &UIcontrol::CheckJumpfunc);
    t.op("DisableJumpe", &UIcontrol::DisableJumpe);
})

namespace {

void setText(const Ref<Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}

void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

AD_Wrapper* ads() {
    return AD_Wrapper::instance.get();
}

}  // namespace

// Bounds-checked lookup for tables whose length may not match the level or rifle count. A bad
// index is logged and gives null, so callers must test the result: with 10 entries, index 9 is the
// last that works and 10 gives null. The pointer refers into the table itself and is good only
// while the vector is not resized.
template <typename T>
const T* UIcontrol::tableEntry(const std::vector<T>& table, int index, const char* name) const {
    if (index >= 0 && index < int(table.size())) return &table[size_t(index)];
    Log::error("level controller: ", name, " has no entry ", index, " (", table.size(),
               " entries)");
    return nullptr;
}

// The counters and flags are static and outlive the scene, so without this a retry would begin
// with the last attempt's kills and perhaps still crouched. Levelselected is left alone because
// start needs it to pick the table rows.
void UIcontrol::awake() {
    // Showpauseset stops time with a scale of 0 and Gotohomenow does not restore it, so a fresh
    // level has to.
    Time::setTimeScale(1);
    Obj = this;
    Leveltarget = 0;
    Noofenemieskilled = 0;
    Noofheadshots = 0;
    Enableshoot = false;
    Enablezoom = false;
    CheckCrouch = false;
}

void UIcontrol::start() {
    if (Sniperscope) Sniperscope->setEnabled(false);
    // Leveltarget was zeroed in awake; waiting a second lets the label show whatever has been set
    // or counted by then.
    invoke(&UIcontrol::Settarget, 1);
    const int gun = Upgradepage::Gunindexvalue;
    if (Sniperscope) {
        // The scope picture follows the chosen rifle. Without an entry the image keeps the sprite
        // it already has.
        if (const auto* scope = tableEntry(Allsniperscopes, gun, "Allsniperscopes")) {
            Sniperscope->sprite = *scope;
            Sniperscope->setNativeSize();
        }
    }

    _Tutorialref = Tutorial::Obj;
    if (Ambiencesource) {
        Ambiencesource->loop = true;
        Ambiencesource->play();
    }
    setActive(Chopperalertmessageobj, false);

    // Levels count from 1 and these tables from 0, so level 1 reads entry 0. A missing entry
    // leaves the field or label as it was, which for the clock is 60 seconds unless something else
    // set it.
    const int i = Levelselected - 1;
    if (const int* seconds = tableEntry(Timervalues, i, "Timervalues"))
        LevelTimervalue = float(*seconds);
    if (const auto* objective = tableEntry(Levelobjectives, i, "Levelobjectives"))
        setText(LevelObjectivetext, *objective);
    if (const auto* cause = tableEntry(AllLevelCausetexts, i, "AllLevelCausetexts"))
        setText(Levelcausetext, *cause);

    if (Levelselected == 1) setActive(Tutorialobj, true);

    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::PageType::InGame, Levelselected, 0);
    ++Upgradepage::Showwatchvideopopupcount;
    if (ads()) ads()->ShowBanner(AD_Wrapper::AdPosition::Bottom, AD_Wrapper::AdSize::Banner);
}

void UIcontrol::onDestroy() {
    // Only the current holder clears the pointer, so a controller destroyed after its successor
    // has woken does not wipe out the new one.
    if (Obj.get() == this) Obj.reset();
}

void UIcontrol::Settarget() {
    setText(Targettext, std::to_string(Noofenemieskilled) + " / " + std::to_string(Leveltarget));
}

// Rounds down to whole seconds: 125.7 gives 2 minutes and 5.7 seconds left over, shown as 2:05.
// The seconds are padded to two digits, the minutes are not.
std::string UIcontrol::formatTimer(float secondsLeft) {
    // The last frame can overshoot below zero; it reads 0:00, not -1:59.
    const float t = std::max(secondsLeft, 0.0f);
    const int minutes = int(std::floor(t / 60));
    const int seconds = int(std::floor(t - 60.0f * float(minutes)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

void UIcontrol::lateUpdate() {
    updateTimer();
}

// Runs once a frame. The frame that takes the clock to or below zero still draws 0:00, and the
// next one opens the second-chance page. Opening it sets Isresumepageopened, which stops this
// method from opening it again.
void UIcontrol::updateTimer() {
    // Once an end panel shows, the attempt is over: no second resume page.
    if (Isresumepageopened || playercontroller::Finalbulletnow || IsLevelfail || IsLevelcomplete)
        return;
    // Level 1's clock starts with its enemies: a lesson is never lost on time.
    const Tutorial* t = tutorial();
    // The text is still refreshed while the lessons run, so the player sees the full time waiting.
    // Counting starts once count reaches 8.
    if (t && t->count < Tutorial::kLastStep) {
        setText(Timertext, formatTimer(LevelTimervalue));
        return;
    }
    if (LevelTimervalue <= 0) {
        ShowResuemPage();
        return;
    }
    LevelTimervalue -= Time::deltaTime();
    setText(Timertext, formatTimer(LevelTimervalue));
}

// Stops the agents and offers a way back for five seconds. From here fixedUpdate drives the page,
// and it only does so while Isresumepageopened is set.
void UIcontrol::ShowResuemPage() {
    if (IsLevelfail || IsLevelcomplete) return;  // no second chance after the end panel
    DisEngageallAgents();
    Resumetimervalue = 5;
    if (Resumefillimg) Resumefillimg->setFillAmount(1);
    setActive(Resumepageset, true);
    Isresumepageopened = true;
    playSound(Resume);
}

// Counts the second-chance page down. The ring shows the share of the five seconds left, so 2
// seconds give a fill of 0.4. At zero the page closes and the attempt is lost.
void UIcontrol::fixedUpdate() {
    if (!Isresumepageopened) return;
    Resumetimervalue -= Time::fixedDeltaTime();
    if (Resumefillimg) Resumefillimg->setFillAmount(Resumetimervalue / 5);
    if (Resumetimervalue > 0) return;
    Resumetimervalue = 5;
    HideResumepage();
    ShowLevelFail();
}

void UIcontrol::HideResumepage() {
    setActive(Resumepageset, false);
    Isresumepageopened = false;
}

void UIcontrol::Watchvideobuttonclicked() {
    if (!ads()) return;  // no video: the page simply runs out
    // The callback can arrive after the level has been unloaded, so it holds a Ref and tests it
    // instead of using this directly.
    ads()->ShowRewarded([self = Ref<UIcontrol>(this)] {
        if (self) self->Resumegame();
    });
}

// Undoes what ShowResuemPage did and gives the player a reduced restart. IsDead has to be cleared
// as well as the health restored, because failCause reads it if the attempt fails later.
void UIcontrol::Resumegame() {
    // A reward that arrives after the level ended must not revive anyone.
    if (IsLevelfail || IsLevelcomplete) return;
    HideResumepage();
    EnableEngageallAgents();
    if (auto* player = playercontroller::Obj.get()) {
        player->IsDead = false;
        player->hitpoints = 50;
    }
    // The bar is set by hand and not worked out from hitpoints, so this 0.5 and the 50 above must
    // be changed together.
    if (Healthvalue) Healthvalue->setFillAmount(0.5f);
    // Sets the clock outright and adds nothing: a player who died with 100 seconds left also
    // resumes with 60.
    LevelTimervalue = 60;
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::PageType::InGame, Levelselected, 0);
}

// Reverses Showpauseset. Both endings use it too, since they can be reached with time stopped or
// the pause panel up. They must call it before fillEndPanel, because it hides the MREC advert that
// fillEndPanel then shows.
void UIcontrol::leavePause() {
    Time::setTimeScale(1);
    if (ads()) ads()->HideMREC();
    setActive(Pauseset, false);
}

// The part of the end panel that a win and a fail have in common. The callers add the heading, the
// cause and the coin total themselves.
void UIcontrol::fillEndPanel(const char* buttonText, const std::string& rewardText) {
    setActive(Levelcompleteset, true);
    if (ads()) ads()->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
    setText(Nextbuttontext, buttonText);
    setText(Totalkills, std::to_string(Noofenemieskilled));
    setText(Totalheadshots, std::to_string(Noofheadshots));
    setText(Totalreward, rewardText);
}

void UIcontrol::refreshCoins() {
    setText(Totalcoinstext, std::to_string(Upgradepage::CheckCash()));
}

// Ends the attempt as lost. The flag is set before the rest, so a later call to either ending
// finds it and leaves the panel as it stands.
void UIcontrol::ShowLevelFail() {
    if (ads()) ads()->ShowInterstitial();
    // One end panel per attempt: a fail arriving after the win changes nothing.
    if (IsLevelfail || IsLevelcomplete) return;
    IsLevelfail = true;
    Enableshoot = false;
    // Read first, because failCause looks at whether Causetextobj is active and that object is
    // switched off further down.
    const std::string cause = failCause();
    HideResumepage();
    leavePause();
    DisEngageallAgents();
    setActive(Allcontrols, false);
    fillEndPanel("RETRY", "0");
    setText(Endheadingtext, kFailHeading);
    setText(Endcausetext, cause);
    playSound(Fail);
    if (Ambiencesource) Ambiencesource->stop();
    refreshCoins();
    setActive(Causetextobj, false);
    // The report waits in a routine so that the panel appears at once.
    startRoutine(reportEnd(false));
}

// A character's fail shows its cause on screen first; otherwise the player
// either died or ran out of time.
std::string UIcontrol::failCause() const {
    // The order decides between causes that hold together: a cause on screen beats a death, and a
    // death beats the clock. A player killed with the clock at zero is therefore told of the
    // death. When none applies the line stays empty.
    if (Causetextobj && Causetextobj->activeSelf() && Levelcausetext) return Levelcausetext->text;
    if (const playercontroller* player = playercontroller::Obj.get(); player && player->IsDead)
        return kKilledCause;
    if (LevelTimervalue <= 0) return kTimeCause;
    return "";
}

// Ends the attempt as won, stores the progress and pays the reward. Like ShowLevelFail it latches
// its flag first, so a win cannot be paid twice in one attempt.
void UIcontrol::ShowLevelComplete() {
    if (ads()) ads()->ShowInterstitial();
    if (IsLevelcomplete || IsLevelfail) return;
    IsLevelcomplete = true;
    Enableshoot = false;
    leavePause();
    setActive(Allcontrols, false);
    // This table is indexed by the level itself, so level 1 reads entry 1 and the table needs one
    // entry more than there are levels. A missing entry shows 0 and pays nothing, but the next
    // mission still unlocks.
    const int* reward = tableEntry(LevelRewardvalues, Levelselected, "LevelRewardvalues");
    fillEndPanel("NEXT", std::to_string(reward ? *reward : 0));
    setText(Endheadingtext, kCompleteHeading);
    // A fail puts its cause in this label; a win has none, so any text in it is cleared.
    setText(Endcausetext, "");
    // Coins only for the first completion of the furthest unlocked mission.
    const int unlocked = Prefs::getInt(Upgradepage::Totalmissionsunlocked, 1);
    // With 3 missions unlocked, winning level 3 stores 4 and pays, while winning level 2 again
    // stores nothing.
    if (Levelselected >= unlocked) {
        // The unlock and its coins land together, or neither does.
        const Prefs::Batch win;
        // Steps on from the stored value, not from the level played, so one win opens just one
        // mission.
        Prefs::setInt(Upgradepage::Totalmissionsunlocked, unlocked + 1);
        if (reward) Upgradepage::Addcash(*reward);
    }
    playSound(Complete);
    if (Ambiencesource) Ambiencesource->stop();
    // Has to follow the payment above, or the panel would show the balance without the reward.
    refreshCoins();
    setActive(Causetextobj, false);
    startRoutine(reportEnd(true));
}

// Tells the advert manager how the attempt ended, one second after the panel appears. The manager
// is looked up after the wait because it may have changed meanwhile. A win sends the coin balance
// as its score, reward included; a fail sends 0.
Routine UIcontrol::reportEnd(bool complete) {
    co_await waitSeconds(1);
    if (!AdManager::instance) co_return;
    if (complete) {
        const int score = Upgradepage::CheckCash();
        AdManager::instance->RunActions(AdManager::PageType::LCPage, Levelselected, score);
        AdManager::instance->RunActions(AdManager::Actiontype::Lvl_Win, Levelselected, score);
    } else {
        AdManager::instance->RunActions(AdManager::PageType::LFPage, Levelselected, 0);
        AdManager::instance->RunActions(AdManager::Actiontype::Lvl_Fail, Levelselected, 0);
    }
}

void UIcontrol::WatchvideGetReward() {
    if (!ads()) return;
    // The coins are paid even if the level is gone by the time the reward arrives, as only the
    // label needs this object.
    ads()->ShowRewarded([self = Ref<UIcontrol>(this)] {
        Upgradepage::Addcash(1000);
        if (self) self->refreshCoins();
    });
}

// Passes one AIproperties method to every registered agent as a message. Entries whose object no
// longer exists are skipped, so nobody has to remove dead characters from the list.
void UIcontrol::sendToAgents(void (AIproperties::*operation)()) {
    for (const auto& agent : AllAIagents)
        if (agent) agent->sendMessage(operation);
}

void UIcontrol::DisEngageallAgents() {
    sendToAgents(&AIproperties::Disableallcomponents);
}

void UIcontrol::EnableEngageallAgents() {
    sendToAgents(&AIproperties::Enableallcomponents);
}

void UIcontrol::Showpauseset() {
    Time::setTimeScale(0);
    setActive(Pauseset, true);
    if (ads()) ads()->ShowMREC(AD_Wrapper::AdPosition::TopLeft);
}

void UIcontrol::Hidepauseset() {
    leavePause();
}

// The flag is not cleared again in this object; the controller of the next level starts with its
// own. With no random texts the loading label keeps what it had.
void UIcontrol::Gotohomenow() {
    if (loadingMenu_) return;  // a second press must not queue a second load
    loadingMenu_ = true;
    if (!RandomLoadingtexts.empty())
        setText(Loadingtext,
                RandomLoadingtexts[size_t(Random::range(0, int(RandomLoadingtexts.size())))]);
    setActive(Loadingset, true);
    SceneManager::get().loadSceneAsync("Menu");
}

// The index is a Sound value, so the clips must be listed in the order of that enum: Fail is 3 and
// needs at least four entries. One source plays them all, and each call replaces the clip of the
// one before.
void UIcontrol::playSound(int index) {
    if (!Othersoundsource) return;
    if (index < 0 || index >= int(Othersoundclips.size()) || !Othersoundclips[size_t(index)]) {
        Log::error("level controller: no sound ", index, " in Othersoundclips");
        return;
    }
    Othersoundsource->clip = Othersoundclips[size_t(index)];
    Othersoundsource->play();
}

// Null when start found no tutorial, so callers test it before use.
Tutorial* UIcontrol::tutorial() const {
    return _Tutorialref.get();
}

void UIcontrol::Shootnow() {
    Enableshoot = true;
}

// The lesson counts a shot when the button is let go, so the report is made here and not in
// Shootnow.
void UIcontrol::Stopshootnow() {
    Enableshoot = false;
    if (Tutorial* t = tutorial()) t->Done(Tutorial::Action::FireReleased);
}

void UIcontrol::CheckZoomstatus() {
    Enablezoom = !Enablezoom;
    setActive(Crosshair, !Enablezoom);
    playSound(Enablezoom ? ZoomOn : ZoomOff);
    if (Tutorial* t = tutorial()) t->Done(Tutorial::Action::ZoomToggled);
}

// The slider's version of the zoom button. Values up to 0.05 count as no zoom, so the thumb need
// not rest exactly at zero. During a reload the slider is ignored and the view stays as it is.
void UIcontrol::CheckZoomSlidervalue() {
    if (genericShooter::isreloading || !_Zoomslider) return;
    const float value = _Zoomslider->value;
    if (value <= 0.05f) {
        Enablezoom = false;
        playSound(ZoomOn);
        setActive(Crosshair, true);
        genericShooter::nextField = 60;
    } else {
        Enablezoom = true;
        playSound(ZoomOff);
        setActive(Crosshair, false);
        // Narrows the view from 60 in proportion to the slider: with a diffval of 40, half way
        // gives 60 - 20 = 40.
        genericShooter::nextField = 60 - diffval * value;
    }
}

// Flips the flag first; the camera trigger, the sound and the tutorial report then all follow the
// new state.
void UIcontrol::CheckCrouchStatus() {
    CheckCrouch = !CheckCrouch;
    if (playercontroller::Obj)
        playercontroller::Obj->cameraTrigger(CheckCrouch ? "Crouchmode" : "Normalmode");
    playSound(CheckCrouch ? Crouch : Stand);
    if (Tutorial* t = tutorial())
        t->Done(CheckCrouch ? Tutorial::Action::CrouchedDown : Tutorial::Action::StoodUp);
}

// The tutorial hears of the press before the crouch is looked at, so a jump from a crouch reports
// Jumped and then StoodUp. Otherwise only CheckJump is raised, and it stays up until DisableJumpe
// lowers it.
void UIcontrol::CheckJumpfunc() {
    if (Tutorial* t = tutorial()) t->Done(Tutorial::Action::Jumped);
    if (CheckCrouch) {
        CheckCrouchStatus();  // jumping from a crouch only stands up
        return;
    }
    CheckJump = true;
}

void UIcontrol::DisableJumpe() {
    CheckJump = false;
}

}  // namespace vantage::game
