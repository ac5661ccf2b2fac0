#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"

namespace vantage {
class Animator;
class AudioSource;
class Image;
class Text;
struct Sprite;
}  // namespace vantage

namespace vantage::game {

// The hub of the menu scene: first-run defaults, the menu music, the shared
// background, fade overlay and click sound, and the way to every other page.
class Menupage : public Component {
    VANTAGE_COMPONENT(Menupage)
public:
    static Ref<Menupage> Obj;
    // The menu has started once in this run.
    static bool Isstarted;
    // A mission was chosen in this run: a menu reached from a level opens
    // mission selection by itself. Never reset within a run.
    static bool IsFromChallengespage;

    Ref<Animator> Setanim;
    Ref<Animator> Bganim;
    Ref<GameObject> Fadeobj;
    Ref<AudioSource> AudiosourceMenu;
    Ref<AudioSource> Selectionaudiosource;
    Ref<Image> Bgimage;
    std::shared_ptr<Sprite> Normlabg, Levelsbg, Upgradebg;
    Ref<GameObject> Loadingset;
    Ref<AudioSource> Butttonsound;
    Color Colorvalue{1, 1, 1, 1};
    Ref<GameObject> laoding;
    bool IsMenupageopened = false;
    // The coin balance on the page.
    Ref<Text> Cashtext;
    // What the back key does on this page (the exit question once it exists).
    UiEvent Backonmenu;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void Menupageup();
    void MenupageDown();
    void ShowChallengespage();
    void ShowUpgradenow();
    void ShowSettingsnow();
    void Closepopup();
    void Disablenow();
    void Showachievements() {}
    void Showleaderboard() {}
    void Showmoregames();
    void Showprivacy();

    static void Showfadeobj();
    static void Playbuttonsound();
    static void BganimStatus(bool status, Color colorvalue);
    // The pages in front, for the back key and tests: none open means the hub.
    static bool Anypageopen();
    // Menu music audible and selection music muted, or the other way round.
    static void Menumusic(bool menu);
    // Shows or hides the shared background picture, with one of the pages'
    // pictures (`Normlabg`, `Levelsbg`, `Upgradebg`) or, when null, the one it has.
    static void Background(std::shared_ptr<Sprite> Menupage::*picture, bool shown);

private:
    Routine missionsAfterPause();
    Routine settingsAfterPause();
    Routine bannerLater();
    bool pausing_ = false;
};

}  // namespace vantage::game
