/*
 * Drives the accessibility rows by simulated touches in a loaded level and checks both the stored
 * values and what the player sees. SetUp loads the scene and taps its way to the controls page,
 * and the test then taps one row after another. After each tap the whole list of settings is
 * compared, so a row that also changed a neighbour would fail. The effects on markers, text and
 * captions are checked once at the end, from the state all the taps leave behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/access/Captions.h"
#include "game/access/Markerstyle.h"
#include "game/controls/Controlsettings.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

using S = Controlsettings;
constexpr float kFrame = 1.0f / 60.0f;
// The row's number and its button follow, as in "Row" + "2" + "/" + "Raise".
const std::string kPage = "Canvas/Pauseset/Controlsset/Card/Row";

// A setting's place in the list is its id, so the test can index it by id.
std::vector<int> everySetting() {
    std::vector<int> out;
    for (int i = 0; i < S::Count; ++i)
        out.push_back(S::get(S::Id(i)));
    return out;
}

// The accessibility rows of a level's controls page, pressed as a player
// would over the pause panel: each stores its own setting, nothing else, and
// is at work on the screen at once.
class AccessrowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is provided before the scene loads, and each test gets a new, empty one.
        engine.services().provide<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
        Input::get().setScreenSize(1920, 1080);
        EventSystem::get();
        UIcontrol::Levelselected = 3;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame1")), "");
        engine.runFrames(10, kFrame);
        tap("Canvas/Allcontrols/Pause");
        tap("Canvas/Pauseset/Card/Controlsbutton");
    }
    // The scale is static and would carry over into the next test.
    void TearDown() override { Text::setScale(1); }

    // A failed ASSERT leaves only this method, but when it happens during SetUp the test body is
    // not run.
    void tap(const std::string& path) {
        GameObject* g = engine.world().find(path, true);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
        // Brings the layout up to date before the centre is read, so the finger lands where the
        // button now is.
        Canvas::updateAll();
        const Vec2 at = g->getComponent<RectTransform>()->screenCenter();
        Input::get().post(InputEvent::fingerDown(1, at));
        engine.frame(kFrame);
        Input::get().post(InputEvent::fingerUp(1, at));
        engine.frame(kFrame);
    }
    std::vector<Markerstyle*> markers() {
        std::vector<Markerstyle*> out;
        for (Component* c : engine.world().components())
            if (auto* m = dynamic_cast<Markerstyle*>(c); m && m->gameObject().activeInHierarchy())
                out.push_back(m);
        return out;
    }
    static Color tint(const Markerstyle& m) {
        return m.Shapes.at(size_t(m.kind()))->getComponentInChildren<MeshRenderer>()->color;
    }

    Engine engine;
};

TEST_F(AccessrowsTest, EachRowStoresItsSettingAloneAndTakesEffectAtOnce) {
    const std::vector<Markerstyle*> shown = markers();
    ASSERT_FALSE(shown.empty());
    Text* objective = UIcontrol::Obj->LevelObjectivetext.get();
    ASSERT_TRUE(objective);
    // Taken before any tap, as the size to compare with at the end.
    const int objectiveSize = objective->effectiveFontSize();

    struct Case {
        S::Id id;
        const char* key;
        int stored;
    };
    // The order matters: the Textscale cases build on each other, 110, 120 and back to 110, which
    // is why the scale ends at 1.1.
    const Case cases[] = {
        {S::Colourblind, "Switch", 1}, {S::Captions, "Switch", 1},   {S::Textscale, "Raise", 110},
        {S::Textscale, "Raise", 120},  {S::Textscale, "Lower", 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(S::of(c.id).key) + " " + c.key);
        // Read afresh for each case, so it includes what earlier cases stored.
        std::vector<int> expected = everySetting();
        expected[size_t(c.id)] = c.stored;
        tap(kPage + std::to_string(int(c.id)) + "/" + c.key);
        EXPECT_EQ(everySetting(), expected);
    }
    // The markers on screen wear the colour-blind palette, in their own shapes.
    for (Markerstyle* m : shown)
        EXPECT_EQ(tint(*m), m->Safecolours.at(size_t(m->kind())));
    // The level's text is larger now.
    EXPECT_FLOAT_EQ(Text::scale(), 1.1f);
    EXPECT_GT(objective->effectiveFontSize(), objectiveSize);
    // And a cue is captioned.
    Captions::Hear(Captions::Alert, {0, 0, 0});
    // Works because the second case left captions on; a count of one also rules out a caption from
    // another sound.
    EXPECT_EQ(Captions::Obj->shown().size(), 1u);
}

}  // namespace
}  // namespace vantage::game
