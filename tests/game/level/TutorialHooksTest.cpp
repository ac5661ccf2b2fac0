#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/anim/ClipPlayer.h"
#include "game/level/Levelshandler.h"
#include "game/level/Tutorial.h"
#include "game/weapons/GenericShooter_Assault.h"
#include "game/weapons/genericShooter.h"

namespace vantage::game::test {
namespace {

// Level 1: the controls advance the tutorial one step per matching action.
class TutorialHooksTest : public LevelFixture {
protected:
    void SetUp() override {
        GameObject* handlerObject = GameObject::create("Levels");
        handler = handlerObject->addComponent<Levelshandler>();
        population = GameObject::create("Level1players", &handlerObject->transform());
        population->setActive(false);
        handler->Level1players = population;

        GameObject* panelObject = GameObject::create("Tutorial");
        tutorial = panelObject->addComponent<Tutorial>();
        for (int i = 0; i < 9; ++i)
            tutorial->Alltutorialtexts.push_back(
                GameObject::create("Text" + std::to_string(i), &panelObject->transform()));
        build(1);
        ui->Tutorialobj = panelObject;
        tutorial->Shootbtn = at("Allcontrols/Fire")->getComponent<Image>();
        tutorial->Zoombtn = at("Allcontrols/Zoom")->getComponent<Image>();
        tutorial->Jumpbtn = at("Allcontrols/Jump")->getComponent<Image>();
        tutorial->Crouchbtn = at("Allcontrols/Crouch")->getComponent<Image>();
        tutorial->Pausebtn = at("Allcontrols/Pause")->getComponent<Image>();
        tutorial->Joystickbtn = at("Allcontrols/Joystick")->getComponent<Image>();
        // The controller opened the panel on its start; open it again now that it is wired.
        panelObject->setActive(false);
        panelObject->setActive(true);
        step();
    }
    int shownText() const {
        int shown = -1;
        for (size_t i = 0; i < tutorial->Alltutorialtexts.size(); ++i)
            if (tutorial->Alltutorialtexts[i]->activeSelf()) shown = int(i);
        return shown;
    }
    void drag(float pixels) {
        step({InputEvent::fingerDown(1, {1000, 600})});
        step({InputEvent::fingerMove(1, {1000 + pixels, 600})});
        step({InputEvent::fingerUp(1, {1000 + pixels, 600})});
    }
    // Steps 0 and 1 done: the fire button is unlocked.
    void upToFire() {
        drag(30);
        tap("Allcontrols/Joystick");
        seconds(3.1f);
        ASSERT_EQ(tutorial->count, 2);
    }
    bool locked(const Ref<Image>& button) const { return !button->raycastTarget; }

    Levelshandler* handler = nullptr;
    GameObject* population = nullptr;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialHooksTest, EveryControlAdvancesItsOwnStep) {
    ASSERT_EQ(Tutorial::Obj.get(), tutorial);
    EXPECT_EQ(ui->_Tutorialref.get(), tutorial);
    EXPECT_EQ(shownText(), 0);
    EXPECT_FALSE(tutorial->Shootbtn->raycastTarget);
    EXPECT_FALSE(tutorial->Jumpbtn->gameObject().activeSelf());

    tap("Allcontrols/Fire");  // locked: nothing happens
    EXPECT_FALSE(UIcontrol::Enableshoot);
    EXPECT_EQ(tutorial->count, 0);

    step({InputEvent::fingerDown(1, {1000, 600})});
    step({InputEvent::fingerMove(1, {1060, 600})});
    step({InputEvent::fingerMove(1, {1120, 600})});
    step({InputEvent::fingerUp(1, {1120, 600})});
    ASSERT_EQ(tutorial->count, 1);
    EXPECT_EQ(shownText(), 1);

    tap("Allcontrols/Joystick");
    seconds(3.1f);
    ASSERT_EQ(tutorial->count, 2);
    EXPECT_TRUE(tutorial->Disablejoystick);
    tap("Allcontrols/Fire");
    ASSERT_EQ(tutorial->count, 3);
    EXPECT_EQ(shownText(), 3);
    EXPECT_FALSE(tutorial->Shootbtn->raycastTarget);

    tap("Allcontrols/Zoom");
    ASSERT_EQ(tutorial->count, 4);
    EXPECT_EQ(shownText(), -1);
    seconds(2.1f);
    EXPECT_EQ(shownText(), 4);
    tap("Allcontrols/Zoom");
    ASSERT_EQ(tutorial->count, 5);
    EXPECT_EQ(shownText(), 7);
    EXPECT_TRUE(tutorial->Jumpbtn->gameObject().activeSelf());

    tap("Allcontrols/Jump");
    ASSERT_EQ(tutorial->count, 6);
    EXPECT_EQ(shownText(), 5);
    tap("Allcontrols/Crouch");
    ASSERT_EQ(tutorial->count, 7);
    EXPECT_EQ(shownText(), 6);
    EXPECT_FALSE(population->activeSelf());
    tap("Allcontrols/Crouch");
    ASSERT_EQ(tutorial->count, 8);
    EXPECT_EQ(shownText(), 8);
    EXPECT_TRUE(population->activeSelf());
    EXPECT_FALSE(tutorial->Disablejoystick);
    EXPECT_TRUE(tutorial->Shootbtn->raycastTarget);
}

// What does not advance a step: a look of 10 pixels or less, the joystick
// before looking, the joystick while the fire step is on its way, and a
// second press that would bring the fire step back after it was done.
TEST_F(TutorialHooksTest, OnlyTheTaughtControlAdvancesItsStep) {
    drag(8);
    EXPECT_EQ(tutorial->count, 0);
    tap("Allcontrols/Joystick");  // before looking: nothing for the tutorial
    seconds(3.5f);
    EXPECT_EQ(tutorial->count, 0);
    EXPECT_EQ(shownText(), 0);

    drag(14);
    ASSERT_EQ(tutorial->count, 1);
    tap("Allcontrols/Joystick");
    seconds(2.0f);
    tap("Allcontrols/Joystick");  // again during the wait
    EXPECT_EQ(tutorial->count, 1);
    EXPECT_TRUE(locked(tutorial->Shootbtn));
    seconds(1.2f);
    ASSERT_EQ(tutorial->count, 2);
    EXPECT_EQ(shownText(), 2);
    tap("Allcontrols/Fire");
    ASSERT_EQ(tutorial->count, 3);
    seconds(3.5f);
    EXPECT_EQ(tutorial->count, 3) << "never backwards";
    EXPECT_EQ(shownText(), 3);
}

// After the fire step's panel shows, a reload of either rifle advances it
// just as letting go of the fire button does.
TEST_F(TutorialHooksTest, AReloadOfEitherRifleDoesTheFireStep) {
    upToFire();
    GameObject* sniperObject = GameObject::create("Sniper");
    sniperObject->addComponent<ClipPlayer>();
    auto* sniper = sniperObject->addComponent<genericShooter>();
    GameObject* assaultObject = GameObject::create("Assault");
    auto* assault = assaultObject->addComponent<GenericShooter_Assault>();
    step();
    for (Component* rifle : std::initializer_list<Component*>{sniper, assault}) {
        tutorial->count = 2;
        tutorial->Enableshootnow();
        if (rifle == sniper)
            sniper->reload();
        else
            assault->reload();
        EXPECT_EQ(tutorial->count, 3) << rifle->typeName();
        EXPECT_EQ(shownText(), 3) << rifle->typeName();
        EXPECT_TRUE(locked(tutorial->Shootbtn)) << rifle->typeName();
        EXPECT_FALSE(locked(tutorial->Zoombtn)) << rifle->typeName();
    }
    genericShooter::isreloading = false;
}

// The waits: zooming in hides every panel and locks zoom for 2 s, whatever
// the player does; level 1's clock stands still until the last step.
TEST_F(TutorialHooksTest, ZoomOutWaitsTwoSecondsAndTheClockWaitsForTheEnemies) {
    upToFire();
    const float clock = ui->LevelTimervalue;
    tap("Allcontrols/Fire");
    tap("Allcontrols/Zoom");
    ASSERT_EQ(tutorial->count, 4);
    seconds(1.8f);
    EXPECT_EQ(shownText(), -1);
    EXPECT_TRUE(locked(tutorial->Zoombtn));
    tap("Allcontrols/Zoom");  // locked: still zoomed in
    EXPECT_TRUE(UIcontrol::Enablezoom);
    seconds(0.3f);
    EXPECT_EQ(shownText(), 4);
    EXPECT_FALSE(locked(tutorial->Zoombtn));
    EXPECT_FLOAT_EQ(ui->LevelTimervalue, clock);
    for (const char* control :
         {"Allcontrols/Zoom", "Allcontrols/Jump", "Allcontrols/Crouch", "Allcontrols/Crouch"})
        tap(control);
    ASSERT_EQ(tutorial->count, Tutorial::kLastStep);
    seconds(1);
    EXPECT_LT(ui->LevelTimervalue, clock - 0.9f);
}

}  // namespace
}  // namespace vantage::game::test
