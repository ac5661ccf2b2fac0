/*
 * Loads the real menu scene into an engine with an in-memory preference store and walks through
 * its pages by touch, checking which pages show, what is stored and which statics change. The
 * usual path is load(), settle(), a helper that opens a page, then taps and expectations. Opening
 * the missions or the settings and starting a level each take a six-second wait, and page changes
 * are animated, so tests must let time pass before they tap again. Stored preferences and static
 * fields carry state between menus, and tests that loop over cases set them again before each
 * load. A separate test at the end covers the back key inside a level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Buttonanim.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Settingspage.h"
#include "tests/support/LoadText.h"
#include "tests/support/SceneLookup.h"

namespace vantage::game {
namespace {

using vantage::test::find;
using vantage::test::shown;

const std::string kMain = "Canvas/Mainpage";
const std::string kMissions = "Canvas/Missionpage";
const std::string kWeapons = "Canvas/Upgradepage";
const std::string kSettings = "Canvas/Settingspage";
const std::string kWaiting = "Canvas/Waiting";
// Ends in a slash so that a button's name can be appended directly, as with kWeaponButtons.
const std::string kMainButtons = kMain + "/Content/";
const std::string kWeaponButtons = kWeapons + "/Content/";

// Takes a zero-based index, while the cards are named from one: mission(2) is the path of
// Mission3.
std::string mission(int index) {
    return kMissions + "/Content/Row/Mission" + std::to_string(index + 1);
}

// The shipped menu scene on a 1920 x 1080 screen, pressed through its buttons
// as a player would: touches at the buttons' places on screen.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.services().provide<PreferenceStore>(store);
        // A player past the first run: the welcome gift does not cover the menu.
        store->setInt("WelcomeGiftShown", 1);
        // Run-wide state as the application starts.
        Menupage::Isstarted = false;
        // These are statics that outlive the fixture, so without the resets a value from an
        // earlier test in the same process would decide what this menu shows.
        Menupage::IsFromChallengespage = false;
        Settingspage::IsMute = false;
        Upgradepage::Gunindexvalue = 0;
        Upgradepage::Showwatchvideopopupcount = 0;
        UIcontrol::Levelselected = 1;
        Time::setTimeScale(1);
        Input::get().setScreenSize(1920, 1080);
        EventSystem::get();
        Log::setCapture(true);
        // The advert facade lives on from the boot scene.
        GameObject* ads = GameObject::create("Ads");
        ads->setKeepAlive(true);
        ads->addComponent<AD_Wrapper>();
    }
    // The time scale is global, and a test that ended with it at 0 would leave time standing still
    // for the next one.
    void TearDown() override { Time::setTimeScale(1); }

    // The ASSERT here and the one in tap() return from the helper alone; the calling test goes on,
    // so one failed load can bring further failures after it.
    void load() {
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Menu")), "");
        step();
    }
    // All events given are posted before a single frame of 1/60 s, so events that must be seen one
    // after another need separate calls.
    void step(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            Input::get().post(e);
        engine.frame(1.0f / 60);
    }
    // Rounds to the nearest whole frame: 5.9 s becomes 354 frames. Adding 0.5 keeps a product just
    // below a whole number from losing a frame.
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i)
            step();
    }
    // A touch on the element's centre; the button must be under it and whole.
    void tap(const std::string& path) {
        GameObject* g = find(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
        Canvas::updateAll();  // the places the next input step will see
        const Vec2 at = g->getComponent<RectTransform>()->screenCenter();
        // Press and release go into separate frames, so a tap costs two frames, about 0.03 s,
        // which the tests with tight waits have to leave room for.
        step({InputEvent::fingerDown(1, at)});
        step({InputEvent::fingerUp(1, at)});
    }
    // A page change takes 0.5 s; the buttons of the new page grow in after it.
    void settle() { seconds(1.6f); }
    // Play puts up the waiting panel for six seconds before the page changes, hence the long wait
    // ahead of settle(). The weapons button has no such wait.
    void toMissions() {
        tap(kMainButtons + "Play");
        seconds(6.0f);
        settle();
    }
    void toWeapons() {
        tap(kMainButtons + "Weapons");
        settle();
    }
    static std::string text(const std::string& path) {
        GameObject* g = find(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static float alpha(const std::string& path) {
        GameObject* g = find(path);
        Image* i = g ? g->getComponent<Image>() : nullptr;
        return i ? i->color.a : -1;
    }
    static int cash() { return Upgradepage::CheckCash(); }

    Engine engine;
    // GoogleTest builds a new fixture for each test, so each one starts from an empty store, and
    // nothing reaches the disk.
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(MenuSceneTest, FirstLaunchWritesTheDefaultsAndKeepsTheHubInFront) {
    load();
    // One character per rifle, 1 for owned: at first the player has just the rifle at index 0.
    EXPECT_EQ(Prefs::getString(Upgradepage::Gunsunlocked), "10000000000000000000000");
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::getInt(Upgradepage::Totalcash, -1), 0);
    EXPECT_EQ(Prefs::getInt(Upgradepage::Totalmissionsunlocked), 1);
    EXPECT_EQ(Upgradepage::Gunindexvalue, 0);
    EXPECT_TRUE(Menupage::Isstarted);
    // Nothing opens by itself on a first menu.
    seconds(20.0f);
    EXPECT_TRUE(shown(kMain));
    EXPECT_TRUE(Menupage::Obj->IsMenupageopened);
    for (const auto& page : {kMissions, kWeapons, kSettings, kWaiting})
        EXPECT_FALSE(shown(page)) << page;
    // The framework's buttons do nothing.
    tap(kMainButtons + "Achievements");
    tap(kMainButtons + "Leaderboard");
    seconds(1.0f);
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(Menupage::Anypageopen());
}

TEST_F(MenuSceneTest, PlayWaitsSixSecondsThenShowsTheMissionRowAsUnlocked) {
    struct Case {
        int unlocked;
        float scroll;
    };
    // The expected scroll is the unlocked count over the 15 cards, capped at 1: four unlocked give
    // 4/15, and twenty give 1 instead of 20/15.
    for (const Case c : {Case{1, 1.0f / 15}, Case{4, 4.0f / 15}, Case{20, 1.0f}}) {
        SCOPED_TRACE(c.unlocked);
        // Each round must look like the first menu of a run; the previous round's load has left
        // this flag true.
        Menupage::Isstarted = false;
        Prefs::setInt(Upgradepage::Totalmissionsunlocked, c.unlocked);
        load();
        settle();
        tap(kMainButtons + "Play");
        // With the two frames of the tap this is about 5.93 s, just short of the six-second wait,
        // and the 0.2 s that follow go past it. The pair pins the length from both sides.
        seconds(5.9f);
        EXPECT_TRUE(shown(kWaiting));
        EXPECT_FALSE(shown(kMissions));
        seconds(0.2f);
        EXPECT_FALSE(shown(kWaiting));
        settle();
        EXPECT_TRUE(shown(kMissions));
        EXPECT_FALSE(shown(kMain));
        auto* bar = find(kMissions + "/Content/Scrollbar")->getComponent<Scrollbar>();
        EXPECT_FLOAT_EQ(bar->value, c.scroll);
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(shown(mission(i) + "/Locked"), i >= c.unlocked) << i;
            EXPECT_EQ(shown(mission(i) + "/Unlocked"), i < c.unlocked) << i;
        }
    }
}

TEST_F(MenuSceneTest, AMissionOpensTheWeaponPageWithItsLevelAndALockedOneIsRefused) {
    struct Case {
        int unlocked, pressed;
        bool chosen;
    };
    // The pressed index is zero-based: {3, 2} is the last unlocked card and selects level 3, while
    // {1, 2} is locked and leaves the level at 1. Since {3, 0} also expects level 1, the open page
    // and the flag are what tell it from a refusal.
    for (const Case c : {Case{3, 0, true}, Case{3, 2, true}, Case{1, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " unlocked, mission " << c.pressed);
        Menupage::Isstarted = false;
        Menupage::IsFromChallengespage = false;
        UIcontrol::Levelselected = 1;
        Prefs::setInt(Upgradepage::Totalmissionsunlocked, c.unlocked);
        load();
        settle();
        toMissions();
        // Bring the card into view the way a player would, with the scroll bar.
        find(kMissions + "/Content/Scrollbar")->getComponent<Scrollbar>()->setValue(0);
        step();
        tap(mission(c.pressed));
        seconds(3.0f);
        EXPECT_TRUE(shown(kWaiting));  // the pause comes either way
        seconds(3.1f);
        settle();
        EXPECT_EQ(shown(kWeapons), c.chosen);
        EXPECT_EQ(shown(kMissions), !c.chosen);
        EXPECT_EQ(UIcontrol::Levelselected, c.chosen ? c.pressed + 1 : 1);
        EXPECT_EQ(Menupage::IsFromChallengespage, c.chosen);
    }
}

TEST_F(MenuSceneTest, BuyingTakesExactlyThePriceAndOneCoinShortBuysNothing) {
    load();
    settle();
    // The price is read from the page, so the two cases stay one coin apart when prices change.
    const int price = Upgradepage::Obj->Bikescosts.at(1);
    ASSERT_GT(price, 0);
    struct Case {
        int coins;
        bool bought;
    };
    // The order matters: the refused purchase leaves rifle 1 locked for the second round. The
    // other way round, it would already be owned when the short balance is tried.
    for (const Case c : {Case{price - 1, false}, Case{price, true}}) {
        SCOPED_TRACE(c.coins);
        Prefs::setInt(Upgradepage::Totalcash, c.coins);
        // The selection is static and stays on rifle 1 after a round; from 0, one press of Next
        // reaches it again.
        Upgradepage::Gunindexvalue = 0;
        toWeapons();
        EXPECT_TRUE(shown(kWeaponButtons + "Playbutton"));
        EXPECT_FALSE(shown(kWeaponButtons + "Buybutton"));
        tap(kWeaponButtons + "Next");
        EXPECT_EQ(Upgradepage::Gunindexvalue, 1);
        EXPECT_EQ(text(kWeaponButtons + "Buybutton/Price"), std::to_string(price));
        EXPECT_FALSE(shown(kWeaponButtons + "Playbutton"));  // no level with a locked rifle
        seconds(0.6f);
        tap(kWeaponButtons + "Buybutton");
        EXPECT_EQ(Upgradepage::Owned(1), c.bought);
        EXPECT_EQ(cash(), c.bought ? 0 : c.coins);
        EXPECT_EQ(text(kWeaponButtons + "Balance/Availablecash"), std::to_string(cash()));
        EXPECT_EQ(shown(kWeaponButtons + "Playbutton"), c.bought);
        EXPECT_EQ(shown(kWeaponButtons + "Buybutton"), !c.bought);
        tap(kWeaponButtons + "Home");
        settle();
    }
}

TEST_F(MenuSceneTest, ArrowsStopAtBothEndsAndDimFromIndexNineteen) {
    load();
    settle();
    toWeapons();
    Upgradepage& page = *Upgradepage::Obj;
    const int last = int(page.Allguns.size()) - 1;
    tap(kWeaponButtons + "Previous");
    EXPECT_EQ(Upgradepage::Gunindexvalue, 0);
    EXPECT_FLOAT_EQ(alpha(kWeaponButtons + "Previous"), 0.5f);
    EXPECT_FLOAT_EQ(alpha(kWeaponButtons + "Next"), 1.0f);
    // The last rifle is reached after `last` taps, and the two extra ones must be ignored without
    // wrapping round to 0.
    for (int i = 0; i < last + 2; ++i)
        tap(kWeaponButtons + "Next");
    EXPECT_EQ(Upgradepage::Gunindexvalue, last);
    EXPECT_TRUE(page.Allguns[size_t(last)]->activeSelf());
    EXPECT_FLOAT_EQ(alpha(kWeaponButtons + "Previous"), 1.0f);

    // A full armoury of 23 rifles: the next arrow dims from index 19 on.
    while (page.Allguns.size() < 23) {
        // The three lists are indexed by rifle and have to grow together, or the page would read
        // past the end of the shorter ones.
        page.Allguns.push_back(GameObject::create("Extra"));
        page.UpgradeWeapons.push_back({});
        page.Bikescosts.push_back(100);
    }
    struct Case {
        int from, to;
        float nextAlpha;
    };
    // Dimming is a matter of looks and does not stop the arrow: from 18 the step to 19 dims it, 21
    // still moves on to 22, and at 22, the last index, the press changes nothing.
    for (const Case c :
         {Case{17, 18, 1.0f}, Case{18, 19, 0.5f}, Case{21, 22, 0.5f}, Case{22, 22, 0.5f}}) {
        Upgradepage::Gunindexvalue = c.from;
        tap(kWeaponButtons + "Next");
        EXPECT_EQ(Upgradepage::Gunindexvalue, c.to);
        EXPECT_FLOAT_EQ(alpha(kWeaponButtons + "Next"), c.nextAlpha) << c.from;
    }
}

// Every rifle turns on the turntable clear of both arrows, and so of the
// figures card, on wide screens and on 4:3 ones: the whole model, at every
// angle of its turn.
TEST_F(MenuSceneTest, EveryRifleTurnsBetweenTheArrowsOnWideAndSquareScreens) {
    for (const Vec2 screen : {Vec2(1920, 1080), Vec2(2400, 1080), Vec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // Set before the scene is loaded, so that the menu is laid out for this screen from its
        // first frame.
        Input::get().setScreenSize(int(screen.x), int(screen.y));
        load();
        settle();
        toWeapons();
        const Upgradepage& page = *Upgradepage::Obj;
        ASSERT_TRUE(page.Upgradecam);
        Canvas::updateAll();
        const Rect before =
            find(kWeaponButtons + "Previous")->getComponent<RectTransform>()->screenRect();
        const Rect after =
            find(kWeaponButtons + "Next")->getComponent<RectTransform>()->screenRect();
        Transform& models = find("Turntable/Models")->transform();
        for (size_t i = 0; i < page.Allguns.size(); ++i) {
            SCOPED_TRACE("rifle " + std::to_string(i));
            const auto parts = page.Allguns[i]->getComponentsInChildren<MeshRenderer>(true);
            ASSERT_FALSE(parts.empty());
            // The two bounds start at opposite edges of the screen, so the first corner projected
            // onto it replaces both. They then widen over all 36 angles and all parts of the
            // rifle.
            float lo = screen.x, hi = 0;
            for (int turn = 0; turn < 360; turn += 10) {
                // Turning the shared parent turns the rifle below it, and the world matrix read
                // for each part then includes the turn.
                models.setLocalEulerAngles(Vec3(0, float(turn), 0));
                for (const MeshRenderer* part : parts) {
                    // Primitives fill [-0.5, 0.5], cylinders and capsules twice as tall.
                    const bool tall = part->primitive == Primitive::Cylinder ||
                                      part->primitive == Primitive::Capsule;
                    const Mat4& m = part->transform().localToWorldMatrix();
                    // The three low bits of c choose the sign on each axis: c = 5 is binary 101
                    // and gives x +0.5, y negative, z +0.5. Tall primitives have their y doubled
                    // to 1.0.
                    for (int c = 0; c < 8; ++c) {
                        const Vec3 corner((c & 1) ? 0.5f : -0.5f,
                                          ((c & 2) ? 0.5f : -0.5f) * (tall ? 2.0f : 1.0f),
                                          (c & 4) ? 0.5f : -0.5f);
                        // The w of 1 makes the matrix apply its translation too. Just x is kept,
                        // because the arrows stand to the left and right of the model.
                        const float x =
                            page.Upgradecam->worldToScreenPoint(Vec3(m * Vec4(corner, 1))).x;
                        lo = std::min(lo, x);
                        hi = std::max(hi, x);
                    }
                }
            }
            // The widest sweep must lie strictly between the right edge of Previous and the left
            // edge of Next.
            EXPECT_GT(lo, before.x + before.width);
            EXPECT_LT(hi, after.x);
        }
    }
}

TEST_F(MenuSceneTest, TheVideoOfferComesOnlyAfterTheFirstLevelOfARun) {
    struct Case {
        int levelsStarted;
        const char* owned;
        bool offered;
        int rifle;
    };
    // An offer selects the first rifle not owned: "1101..." gives index 2. With every rifle owned
    // the offer still opens and the selection stays at 0, and with no level started nothing is
    // offered at all.
    for (const Case c :
         {Case{0, "10000000000000000000000", false, 0}, Case{1, "11010000000000000000000", true, 2},
          Case{2, "11111111111111111111111", true, 0}}) {
        SCOPED_TRACE(c.owned);
        Menupage::Isstarted = false;
        Upgradepage::Gunindexvalue = 0;
        Upgradepage::Showwatchvideopopupcount = c.levelsStarted;
        Prefs::setString(Upgradepage::Gunsunlocked, c.owned);
        load();
        settle();
        toWeapons();
        EXPECT_EQ(shown(kWeaponButtons + "Watchvideopopup"), c.offered);
        EXPECT_EQ(Upgradepage::Gunindexvalue, c.rifle);
        EXPECT_TRUE(Upgradepage::Obj->Allguns[size_t(c.rifle)]->activeSelf());
        if (!c.offered) continue;
        tap(kWeaponButtons + "Watchvideopopup/Card/Close");
        EXPECT_FALSE(shown(kWeaponButtons + "Watchvideopopup"));
        // Once per menu: leaving the page and coming back offers nothing.
        tap(kWeaponButtons + "Home");
        settle();
        toWeapons();
        EXPECT_FALSE(shown(kWeaponButtons + "Watchvideopopup"));
    }
}

TEST_F(MenuSceneTest, PlayLoadsTheLevelSceneOfTheLevelsParityAfterSixSeconds) {
    struct Case {
        int level;
        const char* scene;
    };
    // Odd levels load Ingame1 and even ones Ingame2.
    for (const Case c : {Case{3, "Ingame1"}, Case{4, "Ingame2"}}) {
        SCOPED_TRACE(c.level);
        Menupage::Isstarted = false;
        load();
        settle();
        UIcontrol::Levelselected = c.level;
        // A count above zero would open the video offer on the weapon page, as the test above
        // shows, and it would be in the way of the play button.
        Upgradepage::Showwatchvideopopupcount = 0;  // the level before started one
        toWeapons();
        tap(kWeaponButtons + "Playbutton");
        EXPECT_TRUE(shown("Canvas/Loadingset"));
        EXPECT_FALSE(shown(kWeapons));
        // About 5.83 s with the tap's two frames, so the wait is still running and loading must
        // not have begun.
        seconds(5.8f);
        EXPECT_EQ(SceneManager::get().activeSceneName(), "Menu");
        EXPECT_FALSE(SceneManager::get().loading());
        seconds(0.3f);
        // Loading spreads over several frames, so the loop runs until the scene changes. The limit
        // of 600 frames, ten seconds, turns a stuck load into a failed expectation instead of a
        // hang.
        for (int i = 0; i < 600 && SceneManager::get().activeSceneName() == "Menu"; ++i)
            step();
        EXPECT_EQ(SceneManager::get().activeSceneName(), c.scene);
    }
}

TEST_F(MenuSceneTest, MutingLastsIntoTheLevelAndSoundComesBackWithTheButton) {
    load();
    settle();
    tap(kMainButtons + "Settings");
    seconds(6.1f);
    settle();
    ASSERT_TRUE(shown(kSettings));
    EXPECT_TRUE(shown(kMain));  // the pop-up opens over the hub
    // The visible button names what a press will do, not the present state: Soundoff shows while
    // there is sound, and Soundon while it is muted.
    EXPECT_TRUE(shown(kSettings + "/Card/Soundoff"));
    EXPECT_FALSE(shown(kSettings + "/Card/Soundon"));
    tap(kSettings + "/Card/Soundoff");
    EXPECT_TRUE(Settingspage::IsMute);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(shown(kSettings + "/Card/Soundon"));
    EXPECT_FALSE(shown(kSettings + "/Card/Soundoff"));

    UIcontrol::Levelselected = 1;
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
    seconds(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);

    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Menu")), "");
    settle();
    tap(kMainButtons + "Settings");
    seconds(6.1f);
    settle();
    // The scene has been loaded afresh, so the page must choose its button from the static flag
    // and not from what was showing before.
    EXPECT_TRUE(shown(kSettings + "/Card/Soundon"));  // still muted in this run
    tap(kSettings + "/Card/Soundon");
    EXPECT_FALSE(Settingspage::IsMute);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    tap(kSettings + "/Card/Close");
    seconds(1.1f);
    EXPECT_FALSE(shown(kSettings));
}

TEST_F(MenuSceneTest, ANewRunStartsWithSound) {
    // The mute is the run's listener volume and the page's static, neither stored.
    load();
    EXPECT_FALSE(Settingspage::IsMute);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(MenuSceneTest, AMenuReachedFromALevelReturnsToMissionSelectionWithTheCoins) {
    // With both flags set the menu goes past the hub: nothing is tapped, yet the waiting panel is
    // up after the first frame and the mission page follows six seconds later.
    Menupage::Isstarted = true;
    Menupage::IsFromChallengespage = true;
    Prefs::setInt(Upgradepage::Totalcash, 650);
    Prefs::setInt(Upgradepage::Totalmissionsunlocked, 3);
    load();
    EXPECT_TRUE(shown(kWaiting));
    seconds(6.1f);
    settle();
    EXPECT_TRUE(shown(kMissions));
    EXPECT_FALSE(shown(kMain));
    EXPECT_EQ(text(kMissions + "/Content/Balance/Cashtext"), "650");
    EXPECT_TRUE(shown(mission(2) + "/Unlocked"));
}

TEST_F(MenuSceneTest, TheBackKeyReturnsFromEveryPageToTheHub) {
    load();
    settle();
    // Settles after each key press, so that the next page is opened from a hub whose animation has
    // finished.
    const auto back = [&] {
        step({InputEvent::keyDown(Key::Escape)});
        step({InputEvent::keyUp(Key::Escape)});
        settle();
    };
    toWeapons();
    back();
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown(kWeapons));
    toMissions();
    back();
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(shown(kMissions));
    tap(kMainButtons + "Settings");
    seconds(6.1f);
    settle();
    back();
    EXPECT_FALSE(shown(kSettings));
    // On the hub itself nothing leaves until the exit question exists.
    back();
    EXPECT_TRUE(shown(kMain));
    EXPECT_FALSE(Menupage::Anypageopen());
}

// A grow-in on its own object: zero size through its delay, whole after it, and
// whole again at once when it is switched off half way.
TEST_F(MenuSceneTest, ButtonanimGrowsInAfterItsDelayAndACutLeavesScaleOne) {
    GameObject* button = GameObject::create("Button");
    // Switched off before the component is added, so that delayvalue is in place when activation
    // starts the animation.
    button->setActive(false);
    button->addComponent<Buttonanim>()->delayvalue = 1.0f;
    button->setActive(true);
    struct Sample {
        float at;  // seconds since activation
        float lo, hi;
    };
    float t = 0;
    // With a delay of 1 s, 0.95 s must still show zero size. 1.25 s falls inside the growth, where
    // the limit of 1.2 leaves room for an overshoot, and by 1.6 s the scale must be exactly 1.
    for (const Sample s : {Sample{0.1f, 0, 0}, Sample{0.95f, 0, 0}, Sample{1.25f, 0.05f, 1.2f},
                           Sample{1.6f, 1, 1}}) {
        // The sample times count from activation, so just the difference is run: 0.85 s between
        // the first two.
        seconds(s.at - t);
        t = s.at;
        const Vec3 scale = button->transform().localScale();
        EXPECT_GE(scale.x, s.lo) << s.at;
        EXPECT_LE(scale.x, s.hi) << s.at;
        EXPECT_FLOAT_EQ(scale.x, scale.y);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
    }
    // Switching off and on starts the delay again, so 1.25 s lands in the middle of the growth
    // once more.
    button->setActive(false);
    button->setActive(true);
    seconds(1.25f);
    button->setActive(false);  // cut off while growing
    EXPECT_EQ(button->transform().localScale(), Vec3(1.0f));
    button->setActive(true);
    // No frame has run since activation, so the zero size is set by the activation itself; the
    // button does not flash at full size first.
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.0f);
    seconds(1.6f);
    EXPECT_EQ(button->transform().localScale(), Vec3(1.0f));
}

}  // namespace
}  // namespace vantage::game

namespace vantage::game {
namespace {

// Uses its own engine and none of the menu fixture, so it sets the time scale and the level itself
// before loading.
TEST(LevelBackKeyTest, TheBackKeyOpensAndClosesThePausePanel) {
    Engine engine;
    Time::setTimeScale(1);
    UIcontrol::Levelselected = 1;
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
    // The key goes down and up in separate frames, so that the second call counts as a new press.
    const auto back = [&] {
        Input::get().post(InputEvent::keyDown(Key::Escape));
        engine.frame(1.0f / 60);
        Input::get().post(InputEvent::keyUp(Key::Escape));
        engine.frame(1.0f / 60);
    };
    engine.frame(1.0f / 60);
    ASSERT_TRUE(UIcontrol::Obj);
    GameObject& pause = *UIcontrol::Obj->Pauseset;
    // The second round shows that closing the panel leaves it ready to be opened again.
    for (int round = 0; round < 2; ++round) {
        back();
        EXPECT_TRUE(pause.activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        back();
        EXPECT_FALSE(pause.activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace vantage::game
