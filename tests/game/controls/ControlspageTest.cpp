/*
 * Drives the controls page in two scenes, Menu and Ingame1, through posted input events and
 * compares what it shows with the settings table. Each Place parameter gives a scene and two
 * object paths, so one test body covers both. The fixture's open loads the scene, raises the panel
 * underneath and taps the opener; later presses go through tap, rectOf and step, so they depend on
 * where things really lie on screen. Setting values live outside the page behind static accessors
 * and outlast a scene load. A separate test at the end works the pause panel by direct calls,
 * without input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/controls/Controlsettings.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Settingspage.h"
#include "tests/support/LoadText.h"
#include "tests/support/SceneLookup.h"

namespace vantage::game {
namespace {

using vantage::test::find;
using vantage::test::shown;

using S = Controlsettings;

// The shipped controls pages: the menu's over its settings pop-up and the
// level's over its pause panel, opened and pressed as a player would.
struct Place {
    const char* scene;
    const char* page;    // the page's path
    const char* opener;  // the button that opens it
};

// GoogleTest finds this by argument-dependent lookup and prints the scene name for a parameter
// instead of its raw bytes.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.scene;
}

class ControlspageTest : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        engine.services().provide<PreferenceStore>(store);
        store->setInt("WelcomeGiftShown", 1);
        Time::setTimeScale(1);
        UIcontrol::Levelselected = 1;
        EventSystem::get();
        GameObject* ads = GameObject::create("Ads");
        // Marked keep-alive because open loads a scene afterwards, once for each screen shape.
        ads->setKeepAlive(true);
        ads->addComponent<AD_Wrapper>();
    }
    // The time scale is global and outlives a test, so it is put back to 1 at both ends, whatever
    // a panel did to it.
    void TearDown() override { Time::setTimeScale(1); }

    // A failed ASSERT returns only from this function, so the calling test runs on after a failed
    // open and reports further failures.
    void open(int width, int height) {
        Input::get().setScreenSize(width, height);
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(GetParam().scene)), "");
        step();
        // What the opener sits on: the settings pop-up or the pause panel.
        if (Settingspage::Obj) Settingspage::Obj->Settingsup();
        if (UIcontrol::Obj) UIcontrol::Obj->Showpauseset();
        // 90 frames of 1/60 s put 1.5 seconds of game time between raising the panel and measuring
        // where its button is.
        for (int i = 0; i < 90; ++i)
            step();
        tap(GetParam().opener);
        ASSERT_TRUE(shown(GetParam().page));
    }
    // The events are posted before the frame runs, so that one frame handles them together.
    // Without an argument it only advances time.
    void step(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            Input::get().post(e);
        engine.frame(1.0f / 60);
    }
    // The canvases are updated first so that the rectangle reflects the current screen size and
    // layout. A path that finds nothing gives an empty rectangle; an object that is found must
    // carry a RectTransform.
    static Rect rectOf(const std::string& path) {
        Canvas::updateAll();
        GameObject* g = find(path);
        return g ? g->getComponent<RectTransform>()->screenRect() : Rect{};
    }
    // Presses and releases in two separate frames at the centre of the object: a rectangle at
    // (100, 200) sized 40 by 20 is touched at (120, 210). If the object is not shown, the
    // assertion returns before any input is sent.
    void tap(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path;
        const Rect r = rectOf(path);
        const Vec2 at(r.x + r.width / 2, r.y + r.height / 2);
        step({InputEvent::fingerDown(1, at)});
        step({InputEvent::fingerUp(1, at)});
    }
    static std::string text(const std::string& path) {
        GameObject* g = find(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string row(int i) const {
        return std::string(GetParam().page) + "/Card/Row" + std::to_string(i);
    }

    Engine engine;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

// At 16:9, 4:3 and 21:9 the page is whole on screen, reads a row for each
// setting of the table, and its keys store and show what they change.
TEST_P(ControlspageTest, RowsFollowTheSettingsAndTheirKeysStoreTheValue) {
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1920, 1080}, Screen{1440, 1080}, Screen{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Values changed in the previous round are still set, so each shape starts from the
        // fallbacks; the text checks and the expected numbers below rely on it.
        for (int i = 0; i < S::Count; ++i)
            S::set(S::Id(i), S::of(S::Id(i)).fallback);
        open(s.width, s.height);
        const Rect card = rectOf(std::string(GetParam().page) + "/Card");
        EXPECT_GE(card.x, 0);
        EXPECT_GE(card.y, 0);
        EXPECT_LE(card.x + card.width, float(s.width));
        EXPECT_LE(card.y + card.height, float(s.height));
        for (int i = 0; i < S::Count; ++i) {
            const S::Setting& setting = S::of(S::Id(i));
            EXPECT_EQ(text(row(i) + "/Caption"), setting.caption);
            // A switch for on or off, a lower and a raise key for a value.
            GameObject* g = find(row(i));
            ASSERT_TRUE(g);
            EXPECT_EQ(g->transform().find("Switch") != nullptr, setting.onOff()) << setting.key;
            EXPECT_EQ(g->transform().find("Raise") != nullptr, !setting.onOff()) << setting.key;
            // A value row shows its fallback as a percentage. A switch is expected to read OFF, so
            // an on/off setting needs a fallback that counts as off.
            EXPECT_EQ(text(row(i) + (setting.onOff() ? "/Switch/Value" : "/Value")),
                      setting.onOff() ? "OFF" : std::to_string(setting.fallback) + "%");
        }
        EXPECT_EQ(engine.world().find(row(S::Count), true), nullptr) << "no row without a setting";

        // The numbers expected below fit steps of 5 from a fallback of 100: two raises give 110,
        // one lower gives 95.
        tap(row(S::Lookscale) + "/Raise");
        tap(row(S::Lookscale) + "/Raise");
        tap(row(S::Buttonsize) + "/Lower");
        tap(row(S::Lefthanded) + "/Switch");
        EXPECT_EQ(S::get(S::Lookscale), 110);
        EXPECT_EQ(S::get(S::Buttonsize), 95);
        EXPECT_TRUE(S::on(S::Lefthanded));
        EXPECT_EQ(text(row(S::Lookscale) + "/Value"), "110%");
        EXPECT_EQ(text(row(S::Lefthanded) + "/Switch/Value"), "ON");
        tap(row(S::Lefthanded) + "/Switch");
        EXPECT_FALSE(S::on(S::Lefthanded));
        // Catches a key that changes another row's setting. The list is written by hand, so a new
        // setting is not covered until it is added here.
        for (int i :
             {S::Invertlook, S::Zoomtoggle, S::Reducedmotion, S::Scopedscale, S::Buttonopacity})
            EXPECT_EQ(S::get(S::Id(i)), S::of(S::Id(i)).fallback)
                << "untouched: " << S::of(S::Id(i)).key;

        tap(std::string(GetParam().page) + "/Card/Donebutton");
        EXPECT_FALSE(shown(GetParam().page));
    }
}

// The lambda names each case after its scene. GoogleTest needs these names to be unique, so a
// second Place in the same scene would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Shipped, ControlspageTest,
                         ::testing::Values(Place{"Menu", "Canvas/Settingspage/Controlsset",
                                                 "Canvas/Settingspage/Card/Controls"},
                                           Place{"Ingame1", "Canvas/Pauseset/Controlsset",
                                                 "Canvas/Pauseset/Card/Controlsbutton"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The page opened over the pause panel closes with it (the back key), so it
// is not found open the next time the game is paused.
TEST(ControlspageLevelTest, ThePageClosesWithThePausePanel) {
    Engine engine;
    Time::setTimeScale(1);
    UIcontrol::Levelselected = 1;
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
    engine.frame(1.0f / 60);
    ASSERT_TRUE(UIcontrol::Obj);
    UIcontrol::Obj->Showpauseset();
    GameObject* page = engine.world().find("Canvas/Pauseset/Controlsset", true);
    ASSERT_TRUE(page);
    page->setActive(true);
    engine.frame(1.0f / 60);
    UIcontrol::Obj->Hidepauseset();
    engine.frame(1.0f / 60);
    // The panel is shown again before the check because activeInHierarchy is also false under an
    // inactive parent; without this step a page left open would pass unnoticed.
    UIcontrol::Obj->Showpauseset();
    engine.frame(1.0f / 60);
    EXPECT_FALSE(page->activeInHierarchy());
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace vantage::game
