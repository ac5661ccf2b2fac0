/*
 * Runs the shipped levels with their real scenes and drives them by posted touches, to check what
 * the tutorial shows, locks and holds back. The fixture loads a level, advances frames and taps
 * controls at their place on the screen; the helpers above it look objects up by path and measure
 * their rectangles. A control counts as locked when its image takes no touches, and is then also
 * drawn dimmed. Tests read the results from the Tutorial, UIcontrol and Levelshandler singletons,
 * so a level has to be loaded before they are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/Levelshandler.h"
#include "game/level/Tutorial.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/genericShooter.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The controls a panel must not cover. ZoomSlider is in this list only; the tests of locking leave
// it out.
const char* const kControls[] = {"Joystick", "Fire",       "Zoom", "Crouch",
                                 "Jump",     "ZoomSlider", "Pause"};

// Jump, Crouch and the tutorial's holder are looked up while switched off, so the search has to
// reach inactive objects.
GameObject* find(const std::string& path) {
    return Engine::current().world().find(path, true);
}

// A null object, or one without a RectTransform, gives a default Rect, so the result of a lookup
// can be passed straight in.
Rect rectOf(GameObject* g) {
    auto* rt = g ? g->getComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect() : Rect{};
}

// Strict comparisons, so rectangles that only touch do not overlap: one spanning 0 to 100 and one
// starting at 100 are apart, since 100 < 100 is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Every rectangle of a panel: the card and everything drawn on it.
void collectRects(GameObject& g, std::vector<std::pair<std::string, Rect>>& out) {
    // An object without a RectTransform adds nothing itself, but its children are still visited.
    // The path is kept to name the culprit in a failure message.
    if (g.getComponent<RectTransform>()) out.emplace_back(g.path(), rectOf(&g));
    for (Transform* c : g.transform().children())
        collectRects(c->gameObject(), out);
}

class ShippedTutorial : public ::testing::Test {
protected:
    // Screen size and level are set before the scene loads, so its start-up sees them. The
    // reloading flag is static and could carry over from an earlier load, hence the reset. A
    // failed assertion here leaves only this method, not the calling test.
    void load(int level, int width = 1920, int height = 1080) {
        Input::get().setScreenSize(width, height);
        UIcontrol::Levelselected = level;
        genericShooter::isreloading = false;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(2, kFrame);
    }
    void frames(int n) { engine.runFrames(n, kFrame); }
    // Press and release fall in separate frames, so the game sees the finger down for one of them.
    // The point is taken once, so the release lands where the press did even if the control moves
    // or hides in between.
    void tap(const char* control) {
        const Vec2 at = rectCentre(find(std::string("Canvas/Allcontrols/") + control));
        Input::get().post(InputEvent::fingerDown(1, at));
        engine.frame(kFrame);
        Input::get().post(InputEvent::fingerUp(1, at));
        engine.frame(kFrame);
    }
    static Vec2 rectCentre(GameObject* g) {
        const Rect r = rectOf(g);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Index of the panel switched on, or -1 when none is or the level has no tutorial. With
    // several on it records a failure and returns the last; it can't use a fatal assertion because
    // it returns a value.
    int shownPanel() const {
        int shown = -1, count = 0;
        const Tutorial* t = Tutorial::Obj.get();
        for (size_t i = 0; t && i < t->Alltutorialtexts.size(); ++i)
            if (t->Alltutorialtexts[i]->activeSelf()) shown = int(i), ++count;
        EXPECT_LE(count, 1) << "one panel at a time";
        return shown;
    }
    static int characters() {
        int n = 0;
        for (Component* c : Engine::current().world().components())
            n += c->typeName() == "AIproperties" ? 1 : 0;
        return n;
    }

    // Built anew for each test along with the fixture. Static state such as the selected level
    // outlives it, which is why load sets that again.
    Engine engine;
};

// Level 1 as shipped, taught through its real controls: each step's panel in
// the authored order, only the taught control unlocked, and the gunmen of the
// market street, the kill target and the clock only after the last step.
TEST_F(ShippedTutorial, LevelOneTeachesEveryControlBeforeItsEnemiesAppear) {
    load(1);
    Tutorial* t = Tutorial::Obj.get();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Alltutorialtexts.size(), 9u);
    GameObject* population = Levelshandler::Obj->Level1players.get();
    ASSERT_TRUE(population);
    EXPECT_FALSE(population->activeSelf());
    // The clock's reading before the first step; it must still read this after each step and fall
    // only once the last is done.
    const float clock = UIcontrol::Obj->LevelTimervalue;

    // One row per action, with the state expected after it. Count rises by one per row, but the
    // panel index does not follow it: the second Zoom tap brings count 5 with panel 7, and the
    // Jump after it count 6 with panel 5.
    struct Step {
        const char* control;  // tapped; null: a look drag
        float wait;           // seconds after it
        int count, panel;
        const char* unlocked;  // the one control that takes touches then
    } steps[] = {
        {nullptr, 0, 1, 1, "Joystick"}, {"Joystick", 3.1f, 2, 2, "Fire"},
        {"Fire", 0, 3, 3, "Zoom"},      {"Zoom", 2.1f, 4, 4, "Zoom"},
        {"Zoom", 0, 5, 7, "Jump"},      {"Jump", 0, 6, 5, "Crouch"},
        {"Crouch", 0, 7, 6, "Crouch"},
    };
    EXPECT_EQ(shownPanel(), 0);
    // Before any input the visible controls are locked by refusing touches, while Jump and Crouch
    // are hidden altogether.
    for (const char* c : {"Pause", "Joystick", "Fire", "Zoom"})
        EXPECT_FALSE(
            find(std::string("Canvas/Allcontrols/") + c)->getComponent<Image>()->raycastTarget)
            << c;
    EXPECT_FALSE(find("Canvas/Allcontrols/Jump")->activeSelf());
    EXPECT_FALSE(find("Canvas/Allcontrols/Crouch")->activeSelf());
    for (const Step& s : steps) {
        if (s.control) {
            tap(s.control);
        } else {
            // A drag of 40 px to the right with a finger other than the one tap uses. Frames run
            // between the events so that the press, the move and the release are each seen on
            // their own.
            Input::get().post(InputEvent::fingerDown(2, {900, 600}));
            frames(2);
            Input::get().post(InputEvent::fingerMove(2, {940, 600}));
            frames(2);
            Input::get().post(InputEvent::fingerUp(2, {940, 600}));
            frames(2);
        }
        // Seconds to frames at 60 a second, about 186 for 3.1 s. A wait of 0 adds no frames, so
        // those steps must take effect within the tap or drag itself.
        frames(int(s.wait * 60));
        SCOPED_TRACE(s.control ? s.control : "look");
        EXPECT_EQ(t->count, s.count);
        EXPECT_EQ(shownPanel(), s.panel);
        for (const char* c : {"Joystick", "Fire", "Zoom", "Crouch", "Jump"}) {
            GameObject* g = find(std::string("Canvas/Allcontrols/") + c);
            if (std::string(c) == s.unlocked) {
                EXPECT_TRUE(g->activeSelf()) << c;
            }
            // A hidden control can't be touched, so its raycast flag is of no interest. The taught
            // control has been required to be active just above and never slips through here.
            if (!g->activeSelf()) continue;
            // Jump stays open once shown: jumping while crouched stands up.
            const bool open = std::string(c) == s.unlocked ||
                              (std::string(c) == "Jump" && s.count >= 5) ||
                              std::string(c) == "Joystick";  // from panel 1 on
            EXPECT_EQ(g->getComponent<Image>()->raycastTarget, open) << c;
        }
        EXPECT_FALSE(population->activeSelf());
        EXPECT_EQ(characters(), 0);
        EXPECT_EQ(UIcontrol::Leveltarget, 0);
        EXPECT_FLOAT_EQ(UIcontrol::Obj->LevelTimervalue, clock);
    }
    tap("Crouch");  // stand up: the last step
    EXPECT_EQ(t->count, Tutorial::kLastStep);
    EXPECT_EQ(shownPanel(), 8);
    EXPECT_TRUE(population->activeSelf());
    // One and a half seconds, long enough for the gunmen to appear and for the clock to lose more
    // than the one second checked below.
    frames(90);
    EXPECT_EQ(characters(), 5);
    EXPECT_EQ(UIcontrol::Leveltarget, 3);
    EXPECT_EQ(UIcontrol::Obj->Targettext->text, "0 / 3");
    EXPECT_LT(UIcontrol::Obj->LevelTimervalue, clock - 1);
    for (const char* c : {"Pause", "Joystick", "Fire", "Zoom", "Crouch", "Jump"}) {
        GameObject* g = find(std::string("Canvas/Allcontrols/") + c);
        EXPECT_TRUE(g->activeSelf() && g->getComponent<Image>()->raycastTarget) << c;
    }
    EXPECT_FALSE(t->Disablejoystick);
}

// No panel covers a control, on a 16:9, a 20:9 and a 4:3 screen.
TEST_F(ShippedTutorial, PanelsNeverCoverAControl) {
    // Only the first entry spells out the pair type; the bare braces after it take theirs from it.
    for (const auto& [w, h] : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
        load(1, w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Tutorial* t = Tutorial::Obj.get();
        ASSERT_TRUE(t);
        // Both start hidden on level 1, but they share the screen with later panels and so must be
        // measured too.
        for (const char* c : {"Jump", "Crouch"})
            find(std::string("Canvas/Allcontrols/") + c)->setActive(true);
        // Shown all at once, unlike in play, so that a single layout pass places every panel.
        for (const auto& panel : t->Alltutorialtexts)
            panel->setActive(true);
        // Has to follow the activations and come before any rectangle is read, so that the
        // measurements fit what is now shown on this screen size.
        Canvas::updateAll();
        const Rect screen{0, 0, float(w), float(h)};
        for (const auto& panel : t->Alltutorialtexts) {
            std::vector<std::pair<std::string, Rect>> parts;
            collectRects(*panel, parts);
            for (const auto& [path, r] : parts) {
                // Two opposite corners are enough, since the rectangles are aligned with the
                // screen.
                EXPECT_TRUE(screen.contains({r.x, r.y}) &&
                            screen.contains({r.x + r.width, r.y + r.height}))
                    << path << " leaves the screen";
                for (const char* c : kControls)
                    EXPECT_FALSE(overlap(r, rectOf(find(std::string("Canvas/Allcontrols/") + c))))
                        << path << " covers " << c;
            }
        }
    }
}

// The drawn opacity of a control against its authored one, lowest and highest
// over everything drawn on it.
std::pair<float, float> drawnOpacity(const char* control) {
    float lowest = 2, highest = 0;
    GameObject* g = find(std::string("Canvas/Allcontrols/") + control);
    for (Graphic* graphic : g ? g->getComponentsInChildren<Graphic>(true) : std::vector<Graphic*>{})
        if (graphic->color.a > 0) {
            // The share of the authored alpha that is really drawn: authored 0.8 and drawn 0.4
            // gives 0.5. Fully transparent graphics are skipped above, which also avoids dividing
            // by zero.
            const float k = graphic->drawColor().a / graphic->color.a;
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
    return {lowest, highest};
}

// A locked control is drawn dimmed, with all that is on it; an open one as
// authored. At the start, once looking around has opened the joystick, after
// the last step, and on a level without a tutorial.
TEST_F(ShippedTutorial, LockedControlsAreDrawnDimmed) {
    struct Case {
        int level;
        int steps;  // 0: as loaded, 1: after the look drag, 8: all taught
        std::vector<const char*> open;
    };
    const Case cases[] = {
        {1, 0, {}},
        {1, 1, {"Joystick"}},
        {1, 8, {"Pause", "Joystick", "Fire", "Zoom", "Crouch", "Jump"}},
        {2, 0, {"Pause", "Joystick", "Fire", "Zoom", "Crouch", "Jump"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", step " + std::to_string(c.steps));
        load(c.level);
        if (c.steps == 1) {
            Input::get().post(InputEvent::fingerDown(2, {900, 600}));
            frames(2);
            Input::get().post(InputEvent::fingerMove(2, {940, 600}));
            frames(2);
            Input::get().post(InputEvent::fingerUp(2, {940, 600}));
        }
        // Opens everything directly instead of playing through the steps, which the first test
        // already does.
        if (c.steps == Tutorial::kLastStep) Tutorial::Obj->Enabelallbuttons();
        frames(30);  // a button's colour fades
        for (const char* control : {"Pause", "Joystick", "Fire", "Zoom", "Crouch", "Jump"}) {
            // Compared as strings, because comparing two const char pointers would compare
            // addresses and not the names.
            const bool open = std::find_if(c.open.begin(), c.open.end(), [&](const char* o) {
                                  return std::string(o) == control;
                              }) != c.open.end();
            // A hidden one is not drawn at all.
            if (!find(std::string("Canvas/Allcontrols/") + control)->activeInHierarchy()) continue;
            const auto [lowest, highest] = drawnOpacity(control);
            // The least favourable part decides: an open control needs even its faintest graphic
            // at full strength, and a locked one needs even its strongest graphic dimmed.
            if (open)
                EXPECT_GT(lowest, 0.99f) << control << " is open";
            else
                EXPECT_LT(highest, 0.6f) << control << " is locked";
        }
    }
}

// Any other level: no tutorial, nothing locked, no panel.
TEST_F(ShippedTutorial, LevelTwoHasNoTutorial) {
    load(2);
    EXPECT_FALSE(Tutorial::Obj);
    // The tutorial's objects are still in this scene, only switched off, so the holder must be
    // found and be inactive.
    GameObject* holder = find("Canvas/Tutorialobj");
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->activeSelf());
    for (const char* c : {"Pause", "Joystick", "Fire", "Zoom", "Crouch", "Jump"}) {
        GameObject* g = find(std::string("Canvas/Allcontrols/") + c);
        EXPECT_TRUE(g->activeSelf() && g->getComponent<Image>()->raycastTarget) << c;
    }
    // After a second of play the kill target is already set, where level 1 keeps it at 0 until its
    // last step.
    frames(60);
    EXPECT_GT(UIcontrol::Leveltarget, 0);
}

}  // namespace
}  // namespace vantage::game
