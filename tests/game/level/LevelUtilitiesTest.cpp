/*
 * Exercises small level components one at a time, mostly by switching their objects off and on,
 * since that is when they do their work. Objects are usually built inactive, wired, and then
 * activated, so a component sees its fields filled. Checks made right after setActive cover what
 * happens at activation; those after seconds() or a frame cover what happens later. The selected
 * level, stored preferences and captured log outlive a single object, so tests set or clear them
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/Upgradepage.h"
#include "game/level/Canvashandler.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/DestroyAfter.h"
#include "game/level/Disableit.h"
#include "game/level/Enableobject.h"
#include "game/level/Enabletheme.h"
#include "game/level/Levelshandler.h"
#include "game/level/Setplayerposition.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"

namespace vantage::game {
namespace {

class LevelUtilitiesTest : public ::testing::Test {
protected:
    LevelUtilitiesTest() { Upgradepage::Initializedata(); }
    // The selected level is static, so it is put back for the tests that follow.
    ~LevelUtilitiesTest() override { UIcontrol::Levelselected = 1; }
    // Adding a half rounds to the nearest frame: 1.1 s becomes 66 frames, even if the product
    // falls slightly short.
    void seconds(float s) { engine.runFrames(int(s * 60 + 0.5f)); }
    Engine engine;
};

TEST_F(LevelUtilitiesTest, HandlerLeavesOnlyTheSelectedSetupActiveBeforeItStarts) {
    UIcontrol::Levelselected = 3;
    GameObject* root = GameObject::create("Levels");
    root->setActive(false);
    auto* handler = root->addComponent<Levelshandler>();
    std::vector<GameObject*> setups;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = GameObject::create("Level" + std::to_string(i + 1), &root->transform());
        // Set-ups 1, 3 and 5 begin active, so the handler has to switch off 1 and 5 as well as
        // leave 3 on.
        g->setActive(i % 2 == 0);  // whatever the scene had on
        handler->Alllevels.push_back(g);
        setups.push_back(g);
    }
    // The set-up's marker moves the player to its vantage point when it starts.
    GameObject* marker = GameObject::create("Marker", &setups[2]->transform());
    marker->transform().setPosition(Vec3(4, 30, -8));
    marker->addComponent<Setplayerposition>();
    GameObject* body = GameObject::create("Player");
    body->addComponent<playercontroller>();

    root->setActive(true);
    EXPECT_EQ(Levelshandler::Obj.get(), handler);
    // No frame has run yet, so the choice is made during activation. Level 3 is index 2.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(setups[size_t(i)]->activeSelf(), i == 2) << i;
    // The marker's start happens in this frame and moves the player, which was created at another
    // place.
    engine.frame(1.0f / 60);
    const Vec3 p = body->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 30);
    EXPECT_FLOAT_EQ(p.z, -8);
}

TEST_F(LevelUtilitiesTest, HandlerWithoutTheLevelsSetupLogsAndKeepsAllOff) {
    // Level 9 would need a ninth set-up, and the list holds one.
    UIcontrol::Levelselected = 9;
    Log::setCapture(true);
    // Empties the capture, so the search below finds only what this activation logs.
    Log::takeCaptured();
    GameObject* root = GameObject::create("Levels");
    root->setActive(false);
    auto* handler = root->addComponent<Levelshandler>();
    GameObject* only = GameObject::create("Level1", &root->transform());
    handler->Alllevels.push_back(only);
    root->setActive(true);
    EXPECT_FALSE(only->activeSelf());
    EXPECT_NE(Log::takeCaptured().find("no set-up for level 9"), std::string::npos);
}

TEST_F(LevelUtilitiesTest, SensitivitySliderStoresTheCeilingAndLogsIt) {
    // Stored before the slider is activated, because activation is what reads it back.
    Prefs::setInt(Upgradepage::Sensitivityvalue, 3);
    GameObject* g = GameObject::create("Sensitivity");
    g->setActive(false);
    auto* slider = g->addComponent<Slider>();
    slider->maxValue = 10;
    auto* binding = g->addComponent<Checkslidervalue>();
    binding->_Slidervalue = slider;
    g->setActive(true);
    EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 3);
    EXPECT_FLOAT_EQ(slider->value, 3);

    Log::setCapture(true);
    Log::takeCaptured();
    // 6.2 tells the ceiling from plain rounding, which would give 6 and not 7.
    slider->value = 6.2f;
    // Called by hand in place of the slider's change event.
    binding->CheckSlidervaluefunc();
    EXPECT_EQ(Prefs::getInt(Upgradepage::Sensitivityvalue), 7);
    EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 7);
    EXPECT_NE(Log::takeCaptured().find("_SLider value 6.2 Sensitivity : 7"), std::string::npos);

    // Shown again later, the slider takes the stored value back.
    g->setActive(false);
    Prefs::setInt(Upgradepage::Sensitivityvalue, 2);
    g->setActive(true);
    EXPECT_FLOAT_EQ(slider->value, 2);
    EXPECT_EQ(Checkslidervalue::Sensitivityvalue, 2);
}

// The tests of this suite run once for each type in the list, so both components must keep the
// same timing.
template <typename T>
class SelfDeactivatorTest : public LevelUtilitiesTest {};
using SelfDeactivators = ::testing::Types<Disableit, DestroyAfter>;
TYPED_TEST_SUITE(SelfDeactivatorTest, SelfDeactivators);

TYPED_TEST(SelfDeactivatorTest, ReactivationRestartsTheDelay) {
    GameObject* effect = GameObject::create("Effect");
    effect->addComponent<TypeParam>();
    // The base class depends on the template parameter, so its members are reached through this.
    this->seconds(0.1f);
    effect->setActive(false);
    effect->setActive(true);
    // The delay is counted from the second activation: after 0.1 s the object is still on, after
    // 0.2 s it is off. A timer left over from the first activation would run out earlier.
    this->seconds(0.1f);
    EXPECT_TRUE(effect->activeSelf());  // 0.2 s since the first activation
    this->seconds(0.1f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(effect->alive());  // switched off, never destroyed
}

TEST_F(LevelUtilitiesTest, EnableobjectOffersItsCloseButtonAfterFiveSecondsEachOpening) {
    GameObject* panel = GameObject::create("Panel");
    panel->setActive(false);
    GameObject* close = GameObject::create("Close");
    GameObject* camera = GameObject::create("Camera");
    camera->setActive(false);
    auto* e = panel->addComponent<Enableobject>();
    e->Closebtn = close;
    e->Cameraobj = camera;

    panel->setActive(true);
    EXPECT_TRUE(camera->activeSelf());
    // The button was created active, so opening the panel must have hidden it.
    EXPECT_FALSE(close->activeSelf());
    seconds(3);
    panel->setActive(false);
    EXPECT_FALSE(camera->activeSelf());
    panel->setActive(true);
    // Three seconds earlier and four now would pass five if the count carried over the closing; 4
    // + 1.1 s from the second opening does pass it.
    seconds(4);
    EXPECT_FALSE(close->activeSelf());  // restarted from 5 s
    seconds(1.1f);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_FALSE(e->IsOpened);
}

TEST_F(LevelUtilitiesTest, EnablethemeSwitchesItsThemeOnAtCreation) {
    GameObject* theme = GameObject::create("Night");
    theme->setActive(false);
    GameObject* g = GameObject::create("Theme");
    g->setActive(false);
    g->addComponent<Enabletheme>()->Themeobj = theme;
    g->setActive(true);
    // No frame is run, so the theme comes on during the activation itself.
    EXPECT_TRUE(theme->activeSelf());
}

TEST_F(LevelUtilitiesTest, CanvashandlerSwitchesCanvasRaycasterAndScalerWithItsObject) {
    GameObject* g = GameObject::create("Popup");
    auto* canvas = g->addComponent<Canvas>();
    auto* raycaster = g->addComponent<UiRaycaster>();
    auto* scaler = g->addComponent<CanvasScaler>();
    g->addComponent<Canvashandler>();
    g->setActive(false);
    // Joined with or, so a single part left enabled fails the check.
    EXPECT_FALSE(canvas->enabled() || raycaster->enabled() || scaler->enabled());
    g->setActive(true);
    EXPECT_TRUE(canvas->enabled() && raycaster->enabled() && scaler->enabled());
}

}  // namespace
}  // namespace vantage::game
