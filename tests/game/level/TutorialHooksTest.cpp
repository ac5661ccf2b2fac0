#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/Levelshandler.h"
#include "game/level/Tutorial.h"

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

}  // namespace
}  // namespace vantage::game::test
