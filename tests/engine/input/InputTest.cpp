/*
 * Posts input events to the engine's Input, runs frames, and checks what a game would then read:
 * touches, keys, mouse buttons, named buttons and axes. Events wait until the next frame, so a
 * test posts first, steps the engine, and only then looks. Edges such as a key going down or a
 * touch ending show for a single frame, which is why many tests add an empty step to see them
 * pass. Two tests read the touches from a hook in the fixed step, whose rate is separate from the
 * frame rate.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vantage::test {
namespace {

// The input member refers to the shared Input and is set up after the engine, since members are
// initialised in the order they are declared.
class InputTest : public ::testing::Test {
protected:
    // Posts the events in the order given and then runs one frame of a sixtieth of a second. With
    // no events it just lets a frame pass.
    void step(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            input.post(e);
        engine.frame(1.0f / 60);
    }
    // Finds a touch by its id, because its position in the list can change when another finger
    // lifts. Gives null when no touch has the id; look it up again after each step.
    const Touch* touch(int fingerId) const {
        for (const Touch& t : input.touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }

    Engine engine;
    Input& input = Input::get();
};

// Follows two fingers whose platform ids, 501 and 777, are turned into the small ids 0 and 1 that
// the game sees.
TEST_F(InputTest, TouchPhasesAndDeltasAcrossFramesWithTwoFingers) {
    step({InputEvent::fingerDown(501, {100, 100})});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2(0, 0));

    // The delta is the change since the last frame: 110 - 100 = 10 and 95 - 100 = -5.
    step({InputEvent::fingerMove(501, {110, 95}), InputEvent::fingerDown(777, {900, 500})});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->deltaPosition, Vec2(10, -5));
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);

    // The two moves add up: x goes 110 to 112 to 120, which is 2 + 8 = 10, and y goes 95 to 95 to
    // 90, which is -5.
    step({InputEvent::fingerMove(501, {112, 95}), InputEvent::fingerMove(501, {120, 90})});
    EXPECT_EQ(touch(0)->deltaPosition, Vec2(10, 5 - 10)) << "delta sums the frame's moves";
    EXPECT_EQ(touch(1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(touch(1)->deltaPosition, Vec2(0, 0));

    step({InputEvent::fingerUp(501, {125, 90})});
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(0)->position, Vec2(125, 90));
    // A lifted finger is listed as Ended for one frame, and this empty step is the one that
    // removes it.
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 1) << "the other finger keeps its id";

    // Id 1 is still held by the second finger and 0 is free, so the new finger becomes 0.
    step({InputEvent::fingerDown(900, {10, 10})});
    EXPECT_NE(touch(0), nullptr) << "a new finger takes the lowest free id";
}

// Depending on the frame length, a frame may run no fixed step, one or several. Whatever the rate,
// the steps together must see each contact begin and end, with its whole movement counted once.
TEST_F(InputTest, FixedStepsSeeEveryPhaseAndPixelOnceAtAnyFrameRate) {
    // What each step saw, per contact: its phases in order and its summed movement.
    struct Seen {
        std::vector<TouchPhase> phases;
        Vec2 moved{0.0f};
    };
    for (const int fps : {30, 60, 144}) {
        std::vector<Seen> seen;  // one entry per contact, in press order
        int endedSoFar = 0;
        const auto hook = engine.addHook(
            Phase::FixedStep,
            [&] {
                // Numbers contacts across the whole run: those that ended in earlier steps, plus
                // the place in the current list. After the first contact has ended, the next one
                // in the list gets index 1, although both use the same finger id.
                int index = endedSoFar;
                for (const Touch& t : input.stepTouches()) {
                    if (size_t(index) >= seen.size()) seen.resize(size_t(index) + 1);
                    Seen& s = seen[size_t(index++)];
                    // A phase is stored only when it differs from the last one, so a finger that
                    // rests for several steps adds a single entry.
                    if (s.phases.empty() || s.phases.back() != t.phase) s.phases.push_back(t.phase);
                    s.moved += t.deltaPosition;
                }
                // Counted after the loop above, so a contact that ends in this step does not shift
                // the indexes of the others listed with it.
                for (const Touch& t : input.stepTouches())
                    if (t.phase == TouchPhase::Ended) ++endedSoFar;
            },
            0);
        const auto at = [&](std::initializer_list<InputEvent> events) {
            for (const auto& e : events)
                input.post(e);
            engine.frame(1.0f / float(fps));
        };
        // The first contact moves from (100, 100) by way of (130, 100) to (150, 90), which is (50,
        // -10) in all. The second goes from 800 to 805, which is (5, 0).
        at({InputEvent::fingerDown(1, {100, 100})});
        at({InputEvent::fingerMove(1, {130, 100})});
        at({InputEvent::fingerUp(1, {150, 90})});
        at({InputEvent::fingerDown(1, {800, 500})});  // the same id again
        at({InputEvent::fingerUp(1, {805, 500})});
        // The empty frames give the fixed steps time to catch up, since at 144 frames a second the
        // five frames above last only about 0.035 s.
        for (int i = 0; i < 10; ++i)
            at({});
        // The hook refers to locals of this pass of the loop, so it has to go before they do.
        engine.removeHook(hook);
        ASSERT_EQ(seen.size(), 2u) << fps;
        EXPECT_EQ(seen[0].phases.front(), TouchPhase::Began) << fps;
        EXPECT_EQ(seen[0].phases.back(), TouchPhase::Ended) << fps;
        EXPECT_EQ(seen[0].moved, Vec2(50, -10)) << fps;
        EXPECT_EQ(seen[1].phases.front(), TouchPhase::Began) << fps;
        EXPECT_EQ(seen[1].phases.back(), TouchPhase::Ended) << fps;
        EXPECT_EQ(seen[1].moved, Vec2(5, 0)) << fps;
        EXPECT_TRUE(input.stepTouches().empty()) << fps;
    }
}

// While time stands still no fixed step runs. Movement made then is dropped and must not arrive as
// one big jump on resuming.
TEST_F(InputTest, NothingIsHeldForTheStepsWhilePaused) {
    step({InputEvent::fingerDown(1, {100, 100})});
    Time::setTimeScale(0);
    step({InputEvent::fingerMove(1, {400, 100})});
    step();
    // The time scale is shared state, so it goes back to 1 here, which also lets the steps run
    // again.
    Time::setTimeScale(1);
    Vec2 moved{0.0f};
    const auto hook = engine.addHook(
        Phase::FixedStep,
        [&] {
            for (const Touch& t : input.stepTouches())
                moved += t.deltaPosition;
        },
        0);
    // The finger went from 100 to 400 during the pause, and only the later move counts: 410 - 400
    // = 10.
    step({InputEvent::fingerMove(1, {410, 100})});
    step();
    engine.removeHook(hook);
    EXPECT_EQ(moved, Vec2(10, 0));
}

// A tap shorter than a frame would be invisible if both events took effect together. The press
// shows in this frame and the release is held over to the next, for fingers and keys alike.
TEST_F(InputTest, PressAndReleaseInOneFrameShowDownForAFrame) {
    step({InputEvent::fingerDown(1, {50, 50}), InputEvent::fingerUp(1, {50, 50}),
          InputEvent::keyDown(Key::F), InputEvent::keyUp(Key::F)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.getKeyDown(Key::F));
    EXPECT_TRUE(input.getKey(Key::F));
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.getKeyUp(Key::F));
    EXPECT_FALSE(input.getKey(Key::F));
    step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getKeyUp(Key::F));
}

// With no real finger seen, the left mouse button plays the part of finger 0, so touch code can be
// used with a mouse.
TEST_F(InputTest, MouseActsAsFingerWithoutTouchScreen) {
    step({InputEvent::mouseMove({300, 200}), InputEvent::mouseDown(0, {300, 200})});
    EXPECT_TRUE(input.getMouseButtonDown(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    step({InputEvent::mouseMove({330, 180})});
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2(30, -20));
    EXPECT_EQ(input.mouseDelta(), Vec2(30, -20));
    EXPECT_TRUE(input.getMouseButton(0));
    step({InputEvent::mouseUp(0, {330, 180})});
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    // The right button is pressed and the mouse moves, yet the list is empty, as the touch from
    // the left button ended one step earlier.
    step({InputEvent::mouseDown(1, {330, 180}), InputEvent::mouseMove({10, 10})});
    EXPECT_EQ(input.touchCount(), 0) << "only the left button is a finger";
}

// The mirror also works the other way: a real finger presses mouse button 0 and moves the mouse
// position. The touch count must stay at 1, or each would keep creating the other.
TEST_F(InputTest, FirstRealFingerDrivesThePrimaryMouseButton) {
    step({InputEvent::fingerDown(42, {640, 360})});
    EXPECT_TRUE(input.touchSupported());
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_EQ(input.mousePosition(), Vec2(640, 360));
    EXPECT_EQ(input.touchCount(), 1) << "the mirrored button makes no second touch";
    step({InputEvent::fingerUp(42, {650, 360})});
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(InputTest, SingleTouchModeIgnoresFurtherFingers) {
    input.setMultiTouchEnabled(false);
    step({InputEvent::fingerDown(1, {10, 10}), InputEvent::fingerDown(2, {20, 20})});
    EXPECT_EQ(input.touchCount(), 1);
    // The events of the ignored finger must not reach the first one either, so that one stays
    // Stationary.
    step({InputEvent::fingerMove(2, {30, 30}), InputEvent::fingerUp(2, {30, 30})});
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, NamedButtonsFollowTheirKeys) {
    struct Case {
        const char* button;
        Key key;
    };
    // Fire1 appears twice because two keys drive it, and each must work without the other.
    for (const Case c : {Case{"Jump", Key::Space}, Case{"Fire1", Key::F},
                         Case{"Fire1", Key::LeftCtrl}, Case{"Cancel", Key::Escape}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::string(keyName(c.key)));
        step({InputEvent::keyDown(c.key)});
        EXPECT_TRUE(input.getButtonDown(c.button));
        EXPECT_TRUE(input.getButton(c.button));
        // An empty step tells the edge from the hold: getButtonDown turns false after one frame
        // while getButton stays true.
        step();
        EXPECT_FALSE(input.getButtonDown(c.button));
        EXPECT_TRUE(input.getButton(c.button));
        // Releasing the key inside the pass also makes sure that the next case starts with nothing
        // held.
        step({InputEvent::keyUp(c.key)});
        EXPECT_TRUE(input.getButtonUp(c.button));
        EXPECT_FALSE(input.getButton(c.button));
    }
    step({InputEvent::keyDown(Key::Escape)});
    EXPECT_TRUE(input.backKeyDown());
}

// An eased axis moves by 3 per second, so one frame at 60 a second gives 3 / 60 = 0.05, while the
// raw value is 1 at once.
TEST_F(InputTest, AxesEaseTowardsKeysAndRawSnaps) {
    step({InputEvent::keyDown(Key::D)});
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(input.getAxis("Horizontal"), 3.0f / 60, 1e-5);
    // Full deflection needs a third of a second, or 20 frames, so 30 are more than enough and also
    // show that the value stops at 1.
    engine.runFrames(30);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1) << "eased to full within a third of a second";
    // Reversing snaps through zero first.
    step({InputEvent::keyUp(Key::D), InputEvent::keyDown(Key::Left)});
    // One frame after reversing from 1 the value is -0.05. Easing back from 1 without the snap
    // would still give 0.95.
    EXPECT_NEAR(input.getAxis("Horizontal"), -3.0f / 60, 1e-5);
    step({InputEvent::keyUp(Key::Left), InputEvent::keyDown(Key::W)});
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0);
    EXPECT_GT(input.getAxis("Vertical"), 0);
    // W is still held from the step before, so W and S together give 0.
    step({InputEvent::keyDown(Key::S)});
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0) << "opposite keys cancel";

    Log::setCapture(true);
    // Asked twice on purpose: the log must hold the name once, which is checked below by comparing
    // its first and last position.
    EXPECT_FALSE(input.getButton("Nope"));
    EXPECT_FALSE(input.getButton("Nope"));
    EXPECT_EQ(input.getAxis("Nada"), 0);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_NE(log.find("unknown input button 'Nope'"), std::string::npos);
    EXPECT_EQ(log.find("Nope"), log.rfind("Nope")) << "one line per unknown name";
}

// Releases may never arrive after the window loses focus, so everything held is let go at that
// moment: keys, mouse buttons, axes and touches.
TEST_F(InputTest, FocusLossReleasesEverything) {
    step({InputEvent::keyDown(Key::W), InputEvent::mouseDown(1, {5, 5}),
          InputEvent::fingerDown(3, {100, 100}), InputEvent::fingerDown(4, {200, 100})});
    engine.runFrames(20);
    ASSERT_GT(input.getAxis("Vertical"), 0.5f);
    step({InputEvent::focusLost()});
    EXPECT_FALSE(input.getKey(Key::W));
    EXPECT_TRUE(input.getKeyUp(Key::W));
    EXPECT_FALSE(input.getMouseButton(1));
    EXPECT_TRUE(input.getMouseButtonUp(1));
    // Button 0 was held only through the first finger, so losing the finger must release it too.
    EXPECT_FALSE(input.getMouseButton(0));
    // The axis drops straight to 0 here and does not ease back as it would by steps of 0.05.
    EXPECT_EQ(input.getAxis("Vertical"), 0);
    // Both touches stay listed as Canceled for this one frame, so a game can tell a lost finger
    // from one that was lifted.
    ASSERT_EQ(input.touchCount(), 2);
    for (const Touch& t : input.touches())
        EXPECT_EQ(t.phase, TouchPhase::Canceled);
    step({InputEvent::fingerMove(3, {120, 100}), InputEvent::keyUp(Key::W)});
    EXPECT_EQ(input.touchCount(), 0) << "stale moves of a lost finger are dropped";
    EXPECT_FALSE(input.getKeyUp(Key::W)) << "a late release is not a second release";
}

TEST_F(InputTest, PositionsConvertToBottomLeftPixels) {
    // On a screen 720 high, 20 from the top is 720 - 20 = 700 from the bottom. A normalized (0.5,
    // 0.25) is (640, 180) from the bottom left, and from the top left its height is 720 - 180 =
    // 540.
    input.setScreenSize(1280, 720);
    struct Case {
        Coords coords;
        Vec2 given, pixels;
    };
    for (const Case c : {Case{Coords::PixelsBottomLeft, {10, 20}, {10, 20}},
                         Case{Coords::PixelsTopLeft, {10, 20}, {10, 700}},
                         Case{Coords::NormalizedBottomLeft, {0.5f, 0.25f}, {640, 180}},
                         Case{Coords::NormalizedTopLeft, {0.5f, 0.25f}, {640, 540}}}) {
        step({InputEvent::fingerDown(8, c.given, c.coords)});
        EXPECT_EQ(input.getTouch(0).position, c.pixels);
        // The finger is lifted and one more frame is run, so the ended touch is gone and
        // getTouch(0) is the new one in the next case.
        step({InputEvent::fingerUp(8, c.given, c.coords)});
        step();
    }
    step({InputEvent::resize(800, 600)});
    EXPECT_EQ(input.screenSize(), Vec2(800, 600));
}

}  // namespace
}  // namespace vantage::test
