#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/Controlsettings.h"
#include "game/controls/Controlslayout.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The heads-up controls of the shipped level scene, on screen.
struct Placed {
    std::string name;
    Rect rect;
};

// The controls and cards, and the caption lines, which sit among them.
std::vector<Placed> controlsOnScreen() {
    Canvas::updateAll();
    std::vector<Placed> out;
    for (const char* holder : {"Canvas/Allcontrols", "Canvas/Captions"}) {
        GameObject* root = Engine::current().world().find(holder, true);
        EXPECT_NE(root, nullptr) << holder;
        if (!root) continue;
        for (Transform* child : root->transform().children()) {
            GameObject& g = child->gameObject();
            // The scope's vignette covers the whole screen on purpose.
            if (!g.activeSelf() || g.name() == "Sniperscope") continue;
            if (auto* r = g.getComponent<RectTransform>())
                out.push_back({g.name(), r->screenRect()});
        }
    }
    return out;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Both hands, each button size at its ends and its default, on a 4:3, a
// 16:9 and a 21:9 screen: the left-handed layout is the right-handed one
// mirrored, and no control or card covers another or leaves the screen.
TEST(LefthandedLayoutTest, EveryControlMirrorsAndNoneOverlapsAtThreeShapesOfScreen) {
    Engine engine;
    UIcontrol::Levelselected = 1;
    Upgradepage::Initializedata();
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
    engine.frame(1.0f / 60);
    // Level 1 brings crouch and jump in later, captions come with their
    // sounds; they are laid out all the same.
    for (const char* c : {"Allcontrols/Jump", "Allcontrols/Crouch", "Captions/Line0",
                          "Captions/Line1", "Captions/Line2"})
        engine.world().find(std::string("Canvas/") + c, true)->setActive(true);
    Controlslayout* layout = Controlslayout::Obj.get();
    ASSERT_NE(layout, nullptr) << "the level's HUD lays the controls out";
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1440, 1080}, Screen{1920, 1080}, Screen{2520, 1080}})
        for (const int size : {80, 100, 140}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                         std::to_string(size) + "%");
            Input::get().setScreenSize(s.width, s.height);
            Controlsettings::set(Controlsettings::Buttonsize, size);
            Controlsettings::set(Controlsettings::Lefthanded, 0);
            layout->Applysettings();
            const auto right = controlsOnScreen();
            Controlsettings::set(Controlsettings::Lefthanded, 1);
            layout->Applysettings();
            const auto left = controlsOnScreen();
            ASSERT_EQ(left.size(), right.size());
            ASSERT_GE(left.size(), 15u) << "the controls, the cards and the captions";
            for (size_t i = 0; i < left.size(); ++i) {
                const Rect& r = right[i].rect;
                const Rect& l = left[i].rect;
                EXPECT_NEAR(l.x, float(s.width) - (r.x + r.width), 0.5f) << left[i].name;
                EXPECT_NEAR(l.y, r.y, 0.5f) << left[i].name;
                EXPECT_NEAR(l.width, r.width, 0.5f) << left[i].name;
                EXPECT_GE(r.x, 0) << right[i].name;
                EXPECT_GE(r.y, 0) << right[i].name;
                EXPECT_LE(r.x + r.width, float(s.width)) << right[i].name;
                EXPECT_LE(r.y + r.height, float(s.height)) << right[i].name;
                for (size_t j = i + 1; j < left.size(); ++j) {
                    EXPECT_FALSE(overlap(l, left[j].rect))
                        << left[i].name << " and " << left[j].name << " (left-handed)";
                    EXPECT_FALSE(overlap(r, right[j].rect))
                        << right[i].name << " and " << right[j].name << " (right-handed)";
                }
            }
        }
    // Back to the defaults: everything where the scene put it.
    Controlsettings::set(Controlsettings::Buttonsize, 100);
    Controlsettings::set(Controlsettings::Lefthanded, 0);
    layout->Applysettings();
    EXPECT_EQ(engine.world().find("Canvas/Allcontrols/Fire", true)->transform().localScale(),
              Vec3(1.0f));
}

// The tutorial's panels point at the controls: left-handed, each panel and
// everything in it is mirrored and its arrow turns to point the other way.
TEST(LefthandedLayoutTest, TutorialPanelsFollowTheControlsToTheOtherSide) {
    Engine engine;
    UIcontrol::Levelselected = 1;
    Upgradepage::Initializedata();
    Input::get().setScreenSize(1920, 1080);
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
    engine.frame(1.0f / 60);
    Controlslayout* layout = Controlslayout::Obj.get();
    ASSERT_NE(layout, nullptr);
    auto panels = [&] {
        std::vector<std::pair<Rect, std::string>> out;  // the arrow's place and text
        for (int i = 0;; ++i) {
            GameObject* p =
                engine.world().find("Canvas/Tutorialobj/Panel" + std::to_string(i), true);
            if (!p) break;
            p->setActive(true);
            Canvas::updateAll();
            GameObject* arrow = engine.world().find(p->path() + "/Arrow", true);
            const Rect r = (arrow ? arrow : p)->getComponent<RectTransform>()->screenRect();
            out.push_back({r, arrow ? arrow->getComponent<Text>()->text : ""});
        }
        return out;
    };
    Controlsettings::set(Controlsettings::Lefthanded, 0);
    layout->Applysettings();
    const auto right = panels();
    Controlsettings::set(Controlsettings::Lefthanded, 1);
    layout->Applysettings();
    const auto left = panels();
    ASSERT_GE(right.size(), 8u);
    ASSERT_EQ(left.size(), right.size());
    int turned = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(left[i].first.x, 1920 - (right[i].first.x + right[i].first.width), 0.5f) << i;
        EXPECT_EQ(left[i].second, Controlslayout::mirroredArrows(right[i].second)) << i;
        turned += left[i].second != right[i].second;
    }
    EXPECT_GE(turned, 6) << "the arrows to fire, zoom, crouch and jump";
    EXPECT_EQ(Controlslayout::mirroredArrows("\u2193"), "\u2193") << "down stays down";
    Controlsettings::set(Controlsettings::Lefthanded, 0);
    layout->Applysettings();
    EXPECT_EQ(panels()[3].second, right[3].second) << "and back";
}

}  // namespace
}  // namespace vantage::game
