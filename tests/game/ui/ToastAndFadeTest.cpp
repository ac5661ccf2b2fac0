/*
 * Steps an engine in fixed 0.05 s frames and reads scales, colours and positions in between to
 * check toast popups, fades of a graphic and the slide of interface elements. Tests build their
 * objects in code on a fixture that gives them a new engine. Where settings matter, they are
 * written while the object is inactive, because activation is what starts the animation and puts
 * it at its start value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FadeEffectHandler.h"
#include "game/ui/MoveTweenAnim.h"
#include "game/ui/ScaleTweenAnim.h"
#include "game/ui/ToastHandler.h"

namespace vantage::game {
namespace {

class ToastAndFadeTest : public ::testing::Test {
protected:
    // Adding 0.5 rounds to the nearest whole frame, so float error cannot drop one: 0.45 s gives
    // int(9.5) = 9 frames.
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 20 + 0.5f); ++i)
            engine.frame(0.05f);
    }

    Engine engine;
    Tweens& tweens = Tweens::get();
};

TEST_F(ToastAndFadeTest, SecondToastReplacesTheTextAndRestartsTheAnimation) {
    GameObject* toast = GameObject::create("Toast");
    toast->addComponent<ToastHandler>();
    EXPECT_FALSE(toast->activeSelf());  // hides itself on creation
    ASSERT_TRUE(ToastHandler::Instance);
    // The toast is already inactive here, so the scale animation first starts when ShowToast
    // activates the object, with the linear easing in place.
    toast->addComponent<ScaleTweenAnim>()->tweenType = Ease::Linear;
    GameObject* label = GameObject::create("Label", &toast->transform());
    ToastHandler::Instance->ToastTxt = label->addComponent<Text>();

    ToastHandler::Instance->ShowToast("Not enough coins");
    EXPECT_TRUE(toast->activeInHierarchy());
    run(0.25f);
    // Five frames make 0.25 s, half of a half-second linear growth from 0 to 1.
    EXPECT_NEAR(toast->transform().localScale().x, 0.5f, 1e-4f);

    // The second toast comes by method name, while the first is still half grown.
    ASSERT_TRUE(ToastHandler::Instance->call("ShowToast", OpArg("Reward added")));
    EXPECT_EQ(label->getComponent<Text>()->text, "Reward added");
    EXPECT_EQ(toast->transform().localScale(), Vec3(0, 0, 1));
    // A count of one shows that the interrupted tween was replaced; two would fight over the same
    // scale.
    EXPECT_EQ(tweens.count(*toast), 1u);
    run(0.6f);
    EXPECT_EQ(toast->transform().localScale(), Vec3(1.0f));
}

TEST_F(ToastAndFadeTest, ToastWithoutLabelStillAnimates) {
    GameObject* toast = GameObject::create("Toast");
    auto* handler = toast->addComponent<ToastHandler>();
    // ToastTxt was not assigned, so ShowToast has to skip the text and still activate the object.
    handler->ShowToast("Hello");
    EXPECT_TRUE(toast->activeSelf());
    engine.world().destroy(toast);
    engine.frame(0.05f);
    EXPECT_FALSE(ToastHandler::Instance);
}

TEST_F(ToastAndFadeTest, FadesRunFromTheirModesStartToTheAmount) {
    struct Case {
        eFADE_MODE mode;
        float start, amount, half;
    };
    for (const Case c :
         {Case{eFADE_MODE::FadeIn, 0, 0.8f, 0.4f}, Case{eFADE_MODE::fadeOut, 1, 0.0f, 0.5f}}) {
        GameObject* g = GameObject::create("Overlay");
        g->setActive(false);
        auto* image = g->addComponent<Image>();
        // An alpha of 0.6 matches neither mode's start, so the check right after activation proves
        // that the fade itself wrote the value.
        image->color = Color(0.2f, 0.3f, 0.4f, 0.6f);
        auto* fade = g->addComponent<FadeEffectHandler>();
        fade->_fademode = c.mode;
        fade->fadeAmount = c.amount;
        fade->fadeTime = 1;
        fade->fadeDelay = 0.5f;
        g->setActive(true);
        EXPECT_EQ(image->color.a, c.start);
        run(0.45f);
        EXPECT_EQ(image->color.a, c.start);  // still waiting out the delay
        // This reaches 1.0 s: 0.5 s of delay and half of the one-second fade, so FadeIn stands at
        // 0.4 on its way to 0.8.
        run(0.55f);
        EXPECT_NEAR(image->color.a, c.half, 1e-4f);
        run(0.6f);
        EXPECT_EQ(image->color.a, c.amount);
        EXPECT_EQ(image->color.r, 0.2f);
        EXPECT_EQ(image->color.b, 0.4f);
    }
}

TEST_F(ToastAndFadeTest, FadeWithoutGraphicLogsAndDoesNothing) {
    Log::setCapture(true);
    // Throws away text captured earlier, so that the search below sees just this test's messages.
    Log::takeCaptured();
    GameObject::create("Empty")->addComponent<FadeEffectHandler>();
    run(0.2f);
    EXPECT_NE(Log::takeCaptured().find("no graphic"), std::string::npos);
    Log::setCapture(false);
}

TEST_F(ToastAndFadeTest, InterfaceElementsSlideInParentSpace) {
    GameObject* parent = GameObject::create("Canvas");
    parent->transform().setPosition(Vec3(0, 100, 0));
    GameObject* panel = GameObject::create("Panel", &parent->transform());
    panel->setActive(false);
    // The RectTransform makes this an interface element, whose slide sets the local position. The
    // start is therefore 100 + 50 + 1000 = 1150 in local y.
    panel->addComponent<RectTransform>();
    panel->transform().setLocalPosition(Vec3(0, 50, 0));
    auto* slide = panel->addComponent<MoveTweenAnim>();
    slide->tweenType = Ease::Linear;
    panel->setActive(true);
    // The start is the world y plus the offset, taken as a local coordinate.
    EXPECT_NEAR(panel->transform().localPosition().y, 1150.0f, 1e-3f);
    run(0.6f);
    EXPECT_NEAR(panel->transform().localPosition().y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace vantage::game
