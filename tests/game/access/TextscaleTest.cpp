#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/access/Captions.h"
#include "game/level/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 4:3, 16:9 and 21:9, small and large: hinting draws small text relatively wider.
const std::pair<int, int> kScreens[] = {{1024, 768}, {1280, 720}, {2520, 1080}};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
bool inside(const Rect& in, const Rect& box) {
    const float slack = 0.5f;
    return in.x >= box.x - slack && in.y >= box.y - slack &&
           in.x + in.width <= box.x + box.width + slack &&
           in.y + in.height <= box.y + box.height + slack;
}

// Where a text's letters are drawn on screen: its wrapped block, placed in
// its box by its alignment, at the size it is drawn at.
struct Drawn {
    std::string path;
    Rect box, block;
    int size = 0;
};
Drawn drawn(const Text& t) {
    const RectTransform* r = t.rectTransform();
    Drawn d{t.gameObject().path(), r->screenRect(), {}, t.effectiveFontSize()};
    const Vec2 units = r->size();
    const float perUnit = units.x > 0 ? d.box.width / units.x : 0;
    // At the pixel size the renderer draws, wrapped at the box's pixel width.
    const int pixels = std::max(1, int(std::lround(float(d.size) * perUnit)));
    const Vec2 need =
        Text::measureWrapped(t.text, pixels, t.bold(), d.box.width) * Vec2(1.0f, t.lineSpacing);
    const int anchor = int(t.alignment);
    const float column = float(anchor % 3) * 0.5f, row = float(anchor / 3) * 0.5f;
    const float top = d.box.y + d.box.height - (d.box.height - need.y) * row;
    d.block = {d.box.x + (d.box.width - need.x) * column, top - need.y, need.x, need.y};
    return d;
}

// One thing the player sees at a time: the objects shown for it, and the
// parts of the interface it is made of.
struct View {
    std::string name;
    std::vector<std::string> show, parts;
};

// The shipped menus and heads-up display, every page, panel and pop-up,
// measured with the real fonts at 100% and at 150% text.
class TextscaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine.services().provide<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
        Text::setMeasure([](const std::string& text, int size, bool bold) {
            TextRenderer& fonts = TextRenderer::shared();
            float width = 0;
            int lines = 0;
            for (size_t start = 0; start <= text.size(); ++lines) {
                const size_t end = std::min(text.find('\n', start), text.size());
                width =
                    std::max(width, fonts.measure(text.substr(start, end - start), bold, size).x);
                start = end + 1;
            }
            return Vec2(width, float(fonts.lineHeight(bold, size) * std::max(lines, 1)));
        });
        Input::get().setScreenSize(1920, 1080);
        Menupage::Isstarted = true;
        UIcontrol::Levelselected = std::string(GetParam()) == "Ingame1" ? 1 : 4;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(GetParam())), "");
        engine.runFrames(2, kFrame);
    }
    void TearDown() override {
        Text::setScale(1);
        Text::setMeasure(nullptr);
    }

    static GameObject* find(const std::string& path) {
        return Engine::current().world().find(path, true);
    }
    // Every page and panel of the scene, and each pop-up of its collection.
    std::vector<View> views() {
        std::vector<View> out;
        const bool menu = std::string(GetParam()) == "Menu";
        if (menu) {
            for (const char* page : {"Mainpage", "Missionpage", "Upgradepage", "Settingspage"})
                out.push_back(
                    {page, {std::string("Canvas/") + page}, {std::string("Canvas/") + page}});
            out.push_back({"controls",
                           {"Canvas/Settingspage", "Canvas/Settingspage/Controlsset"},
                           {"Canvas/Settingspage/Controlsset"}});
        } else {
            // In play: the controls with every caption line, a headshot and a cause.
            out.push_back(
                {"play",
                 {"Canvas/Headshot", "Canvas/Causetext", "Canvas/Captions/Line0",
                  "Canvas/Captions/Line1", "Canvas/Captions/Line2"},
                 {"Canvas/Allcontrols", "Canvas/Captions", "Canvas/Headshot", "Canvas/Causetext"}});
            for (const char* panel :
                 {"Pauseset", "Levelcompleteset", "Resumepageset", "Loadingset"})
                out.push_back(
                    {panel, {std::string("Canvas/") + panel}, {std::string("Canvas/") + panel}});
            out.push_back({"accessibility",
                           {"Canvas/Pauseset", "Canvas/Pauseset/Controlsset"},
                           {"Canvas/Pauseset/Controlsset"}});
            if (GameObject* tutorial = find("Canvas/Tutorialobj"))
                for (Transform* p : tutorial->transform().children())
                    out.push_back({p->gameObject().name(),
                                   {"Canvas/Tutorialobj", p->gameObject().path()},
                                   {"Canvas/Allcontrols", p->gameObject().path()}});
        }
        GameObject* popups = find(std::string(menu ? "MenuPopups" : "LevelPopups") + "/Canvas");
        EXPECT_TRUE(popups);
        if (popups)
            for (Transform* p : popups->transform().children()) {
                // The pop-up and its card (or cards: the one it opens with is shown).
                View v{p->gameObject().name(), {p->gameObject().path()}, {p->gameObject().path()}};
                for (Transform* card : p->children())
                    v.show.push_back(card->gameObject().path());
                out.push_back(v);
            }
        return out;
    }

    struct Measured {
        std::map<std::string, Rect> rects;
        std::vector<Drawn> texts;
    };
    static Measured measure(const View& v) {
        Canvas::updateAll();
        Measured m;
        for (const std::string& part : v.parts) {
            GameObject* root = find(part);
            if (!root || !root->activeInHierarchy()) continue;
            for (RectTransform* r : root->getComponentsInChildren<RectTransform>())
                m.rects[r->gameObject().path()] = r->screenRect();
            for (Text* t : root->getComponentsInChildren<Text>())
                if (!t->text.empty() && t->color.a > 0 && t->rectTransform() &&
                    t->rectTransform()->size().x > 0)
                    m.texts.push_back(drawn(*t));
        }
        return m;
    }

    Engine engine;
};

TEST_P(TextscaleTest, LargerTextKeepsEveryLayoutWhole) {
    int texts = 0, grown = 0;
    for (const View& v : views()) {
        for (const std::string& path : v.show)
            if (GameObject* g = find(path)) g->setActive(true);
        // Every caption line holds the longest caption, kept there.
        if (Captions* c = Captions::Obj.get()) {
            c->setEnabled(false);
            for (const auto& line : c->Lines)
                if (Text* t = line->getComponentInChildren<Text>(true))
                    t->text = Captions::textOf(Captions::Alert, Captions::Behind);
        }
        engine.runFrames(int(1.5f / kFrame), kFrame);  // pages, pop-ups and buttons grown in
        for (const auto& [w, h] : kScreens) {
            SCOPED_TRACE(v.name + " at " + std::to_string(w) + "x" + std::to_string(h));
            Input::get().setScreenSize(w, h);
            Text::setScale(1);
            const Measured before = measure(v);
            Text::setScale(1.5f);
            const Measured after = measure(v);
            ASSERT_FALSE(after.texts.empty());
            // The boxes stay where they were.
            EXPECT_EQ(after.rects, before.rects);
            ASSERT_EQ(after.texts.size(), before.texts.size());
            for (size_t i = 0; i < after.texts.size(); ++i) {
                const Drawn &a = after.texts[i], &b = before.texts[i];
                ++texts;
                grown += a.size >= b.size * 1.3f ? 1 : 0;
                // Captions are there to be read: they have room for it.
                if (a.path.find("/Captions/") != std::string::npos) {
                    EXPECT_GE(a.size, int(b.size * 1.5f)) << a.path << " has no room to grow";
                }
                EXPECT_GE(a.size, b.size) << a.path;
                if (inside(b.block, b.box)) {
                    EXPECT_TRUE(inside(a.block, a.box)) << a.path << " spills out of its box";
                }
                for (size_t j = i + 1; j < after.texts.size(); ++j) {
                    if (overlap(b.block, before.texts[j].block)) continue;
                    EXPECT_FALSE(overlap(a.block, after.texts[j].block))
                        << a.path << " runs into " << after.texts[j].path;
                }
            }
        }
        for (const std::string& path : v.show)
            if (GameObject* g = find(path)) g->setActive(false);
        Input::get().setScreenSize(1920, 1080);
    }
    std::printf("%s: %d of %d texts grow by 30%% or more\n", GetParam(), grown, texts);
    // Most text does get larger, the rest held back by boxes authored close
    // round their text: the setting is not for show.
    EXPECT_GT(grown * 2, texts);
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextscaleTest, ::testing::Values("Menu", "Ingame1", "Ingame2"));

}  // namespace
}  // namespace vantage::game
