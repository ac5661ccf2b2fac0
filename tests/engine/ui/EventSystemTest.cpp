/*
 * Sends finger, mouse and focus-loss input through the interface and compares, in exact order, the
 * calls that PointerProbe components log. The tests place elements on the fixture's canvas, feed
 * input with press, moveTo, release, tap or step, then read events(), which starts afresh after
 * each read, so an expectation lists only what happened since the one before. The last test goes
 * the other way about: it builds a button from scene data and follows a click into the operations
 * bound there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../core/CoreTestComponents.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"

namespace vantage::test {
namespace {

using Events = std::vector<std::string>;
using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, DragStaysWithTheElementItStartedOnUntilRelease) {
    element("Stick", {300, 300}, {200, 200})->addComponent<PointerProbe>();
    element("Other", {900, 300}, {200, 200})->addComponent<PointerProbe>();
    press({300, 300});
    moveTo({305, 300});  // within the drag threshold
    EXPECT_EQ(events(), (Events{"Stick:down"}));
    // The first move past the threshold gives both beginDrag and drag. The second gives only a
    // drag, and it still goes to Stick although (900, 320) lies inside Other, which spans x 800 to
    // 1000.
    moveTo({600, 300});
    moveTo({900, 320});  // over the other element now
    EXPECT_EQ(events(), (Events{"Stick:beginDrag", "Stick:drag", "Stick:drag"}));
    auto* stick = GameObject::find("Canvas/Stick")->getComponent<PointerProbe>();
    EXPECT_EQ(stick->last.position, Vec2(900, 320));
    // The delta runs from the previous move, (900, 320) - (600, 300), not from the press, which
    // would give (600, 20).
    EXPECT_EQ(stick->last.delta, Vec2(300, 20));
    EXPECT_EQ(stick->last.pressPosition, Vec2(300, 300));
    EXPECT_EQ(stick->last.camera, nullptr);
    release({900, 320});
    EXPECT_EQ(events(), (Events{"Stick:up", "Stick:endDrag"})) << "no click away from the press";
}

TEST_F(EventSystemTest, ClickNeedsReleaseOverThePressedElement) {
    element("A", {300, 300}, {200, 200})->addComponent<PointerProbe>();
    GameObject* b = element("B", {900, 300}, {200, 200});
    b->addComponent<PointerProbe>();
    // A child without handlers passes its press up to the nearest handler.
    element("Icon", {0, 0}, {50, 50}, b);
    // (900, 300) is the centre of B and of Icon, whose image lies on top, so B gets these events
    // by way of its child.
    tap({900, 300});
    EXPECT_EQ(events(), (Events{"B:down", "B:up", "B:click"}));
    press({300, 300});
    // No move is sent before this release. Its own position, 600 away from the press, still counts
    // as movement, so the drag is reported before the up.
    release({900, 300});
    EXPECT_EQ(events(), (Events{"A:down", "A:beginDrag", "A:drag", "A:up", "A:endDrag"}));
}

TEST_F(EventSystemTest, TopmostTargetWinsAndNonTargetsLetClicksThrough) {
    element("Under", {500, 500}, {300, 300})->addComponent<PointerProbe>();
    element("Over", {500, 500}, {100, 100})->addComponent<PointerProbe>();
    GameObject* glass = element("Glass", {500, 500}, {600, 600});
    glass->getComponent<Image>()->raycastTarget = false;
    tap({500, 500});
    EXPECT_EQ(events(), (Events{"Over:down", "Over:up", "Over:click"}));
    // (600, 600) is outside Over, which ends at 550, but inside Under, which reaches 650.
    tap({600, 600});
    EXPECT_EQ(events(), (Events{"Under:down", "Under:up", "Under:click"}));
    glass->getComponent<Image>()->raycastTarget = true;
    tap({500, 500});
    EXPECT_TRUE(events().empty()) << "a target without handlers blocks what is under it";
}

TEST_F(EventSystemTest, TwoFingersPressTwoElementsAtOnce) {
    element("Stick", {300, 300}, {200, 200})->addComponent<PointerProbe>();
    element("Fire", {1600, 300}, {200, 200})->addComponent<PointerProbe>();
    step({InputEvent::fingerDown(1, {300, 300}), InputEvent::fingerDown(2, {1600, 300})});
    // Each finger keeps its own press: finger 1 starts a drag by moving 50 in the same step in
    // which finger 2 completes a click.
    step({InputEvent::fingerMove(1, {350, 300}), InputEvent::fingerUp(2, {1600, 300})});
    EXPECT_EQ(events(), (Events{"Stick:down", "Fire:down", "Stick:beginDrag", "Stick:drag",
                                "Fire:up", "Fire:click"}));
}

TEST_F(EventSystemTest, MouseClicksLikeAFingerAndFocusLossCancels) {
    element("A", {300, 300}, {200, 200})->addComponent<PointerProbe>();
    step({InputEvent::mouseDown(0, {300, 300})});
    step({InputEvent::mouseUp(0, {300, 300})});
    EXPECT_EQ(events(), (Events{"A:down", "A:up", "A:click"}));
    press({300, 300});
    step({InputEvent::focusLost()});
    EXPECT_EQ(events(), (Events{"A:down", "A:up"})) << "released, never clicked";
}

TEST_F(EventSystemTest, ButtonBoundInSceneDataCallsItsOperations) {
    const auto roots = SceneLoader::buildScene(Json::parse(R"({"objects": [
        {"name": "Level", "components": [{"type": "Recorder", "label": "level"}]},
        {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"},
                                       {"type": "UiRaycaster"}],
         "children": [{"name": "Fire", "components": [
             {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
              "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [200, 200]},
             {"type": "Image", "color": "#FFBF00"},
             {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0},
              "onClick": [
                 {"target": "Level", "component": "Recorder", "operation": "Add", "argument": 3},
                 {"target": "Level", "operation": "Bump"}]},
             {"type": "EventTrigger", "triggers": [
                 {"eventID": "PointerDown", "callback": [
                     {"target": "Level", "component": "Recorder", "operation": "Fire"}]}]}]}]}
    ]})"),
                                               "Hud.json")
                           .value();
    SceneLoader::commit(roots);
    auto* level = engine.world().find("Level")->getComponent<Recorder>();
    auto* button = engine.world().find("Hud/Fire")->getComponent<Button>();
    int heard = 0;
    button->onClick.addListener([&] { ++heard; });
    // Drops what setup has logged, so the count below covers the press alone.
    journal().clear();

    // The right edge is 40 in from 1920 and the button is 200 wide, so its centre is 40 + 100 =
    // 140 from the right, and likewise 140 up from the bottom.
    const Vec2 centre{1920 - 140, 140};
    press(centre);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "level:Fire"), 1);
    // With a fadeDuration of 0 the pressed colour applies in full at once. It multiplies the
    // image's own colour: green BF is 191 / 255, about 0.749, and half of that is 0.375.
    const Color tinted = button->getComponent<Image>()->drawColor();
    EXPECT_FLOAT_EQ(tinted.r, 0.5f) << "pressed tint";
    EXPECT_NEAR(tinted.g, 0.75f * 0.5f, 0.01f);
    release(centre);
    // One click runs both scene bindings, Add with 3 and Bump, and the listener added in code.
    EXPECT_EQ(level->counter, 4);
    EXPECT_EQ(heard, 1);

    button->setInteractable(false);
    tap(centre);
    EXPECT_EQ(level->counter, 4) << "a locked button ignores clicks";

    button->setInteractable(true);
    // The bindings now name an object that no longer exists. The click must log this and carry on,
    // not fail.
    engine.world().destroy(engine.world().find("Level"));
    step();
    Log::setCapture(true);
    tap(centre);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_NE(log.find("target object is gone"), std::string::npos) << log;
    // One from the first click, none from the locked one and one from this, so a lost target does
    // not keep the code listener from being called.
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace vantage::test
