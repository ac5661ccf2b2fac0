#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vantage {
class AudioClip;
class AudioSource;
class Image;
class Slider;
struct Sprite;
class Text;
}  // namespace vantage

namespace vantage::game {

class AIproperties;
class Tutorial;

// The level controller: heads-up display, objective, countdown, the level's
// statistics, the second-chance page and the shared end panel, and the
// handlers of the on-screen controls. One per level scene.
class UIcontrol : public Component {
    VANTAGE_COMPONENT(UIcontrol)
public:
    // Level statistics, shared by every part of the level; they outlive scenes.
    static Ref<UIcontrol> Obj;
    static int Levelselected;
    static int Leveltarget;
    static int Noofenemieskilled;
    static int Noofheadshots;
    static bool Enableshoot;
    static bool Enablezoom;
    static bool CheckCrouch;
    static bool CheckJump;
    static float Changefieldview;
    static float diffval;

    // Per-level tables: index level - 1, except the rewards, indexed by the level itself.
    std::vector<std::string> Levelobjectives;
    std::vector<std::string> AllLevelCausetexts;
    std::vector<int> Timervalues;
    std::vector<int> LevelHealthvalues;
    std::vector<int> LevelRewardvalues;

    // Heads-up display.
    Ref<GameObject> Crosshair;
    Ref<Image> Sniperscope;
    std::vector<std::shared_ptr<Sprite>> Allsniperscopes;
    Ref<Text> Targettext;
    Ref<Text> Timertext;
    Ref<Text> LevelObjectivetext;
    Ref<Text> Levelcausetext;
    Ref<GameObject> Causetextobj;
    Ref<Image> Healthvalue;
    Ref<Image> Hiteffect;
    std::shared_ptr<Sprite> Bloodlevel1, Bloodlevel2, Bloodlevel3;
    Ref<GameObject> Headshotobj;
    Ref<GameObject> Chopperalertmessageobj;
    Ref<GameObject> Mapset;
    Ref<GameObject> Allcontrols;
    Ref<Slider> _Zoomslider;
    // Lights the scope's rim for a moment when a shot is fired through it.
    Ref<GameObject> Scopeflashobj;

    // Panels.
    Ref<GameObject> Levelcompleteset;
    Ref<Text> Totalkills, Totalheadshots, Totalreward, Totalcoinstext, Nextbuttontext;
    // The shared end panel's heading and, on a fail, its one line of cause.
    Ref<Text> Endheadingtext, Endcausetext;
    Ref<GameObject> Pauseset;
    Ref<GameObject> Resumepageset;
    Ref<Image> Resumefillimg;
    Ref<GameObject> Loadingset;
    Ref<Text> Loadingtext;
    std::vector<std::string> RandomLoadingtexts;
    Ref<GameObject> Tutorialobj;

    // Sounds; see the table of `Othersoundclips` indices in playSound.
    Ref<AudioSource> Ambiencesource;
    Ref<AudioSource> Othersoundsource;
    std::vector<std::shared_ptr<AudioClip>> Othersoundclips;

    // Every character of the level registers its object here when it starts.
    std::vector<Ref<GameObject>> AllAIagents;

    // One attempt.
    float LevelTimervalue = 60;
    float Resumetimervalue = 5;
    int Resumecount = 0;
    bool Isresumepageopened = false;
    bool IsLevelfail = false;
    bool IsLevelcomplete = false;
    Ref<Tutorial> _Tutorialref;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;

    void Settarget();
    void ShowResuemPage();
    void HideResumepage();
    void Resumegame();
    void Watchvideobuttonclicked();
    void ShowLevelFail();
    void ShowLevelComplete();
    void WatchvideGetReward();
    void DisEngageallAgents();
    void EnableEngageallAgents();

    void Showpauseset();
    void Hidepauseset();
    void Gotohomenow();

    void Shootnow();
    void Stopshootnow();
    void CheckZoomstatus();
    void CheckZoomSlidervalue();
    void CheckCrouchStatus();
    void CheckJumpfunc();
    void DisableJumpe();

    // "m:ss" of the time left, as the timer shows it.
    static std::string formatTimer(float secondsLeft);
    // Why this attempt failed, in one line for the end panel.
    std::string failCause() const;

    static constexpr const char* kCompleteHeading = "MISSION COMPLETE";
    static constexpr const char* kFailHeading = "MISSION FAILED";
    static constexpr const char* kKilledCause = "YOU WERE KILLED!";
    static constexpr const char* kTimeCause = "TIME RAN OUT!";

private:
    enum Sound {
        ZoomOff = 0,
        ZoomOn = 1,
        Complete = 2,
        Fail = 3,
        Resume = 4,
        Crouch = 5,
        Stand = 6
    };
    void playSound(int index);
    void leavePause();
    void fillEndPanel(const char* buttonText, const std::string& rewardText);
    void updateTimer();
    void refreshCoins();
    void sendToAgents(void (AIproperties::*operation)());
    Tutorial* tutorial() const;
    Routine reportEnd(bool complete);
    template <typename T>
    const T* tableEntry(const std::vector<T>& table, int index, const char* name) const;

    bool loadingMenu_ = false;
};

}  // namespace vantage::game
