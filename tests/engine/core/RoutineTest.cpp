/*
 * Starts coroutines on a component, steps the engine a known number of frames and compares how far
 * each body got. A body runs to its first wait inside startRoutine and after that moves on only
 * within engine frames. Progress is reported through counters and step lists passed by reference,
 * so these must outlive the routine. Deactivating or destroying the owning object ends its
 * routines for good.
 */
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace vantage::test {
namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = GameObject::create("A");
        r = g->addComponent<Recorder>();
    }
    // The time scale is static and outlives the engine; a test that ends paused would leave the
    // next one standing still.
    void TearDown() override { Time::setTimeScale(1); }
    Engine engine;
    GameObject* g = nullptr;
    Recorder* r = nullptr;
    std::vector<std::string> steps;
};

Routine scaledThenReal(std::vector<std::string>& steps) {
    steps.push_back("begin");
    co_await waitSeconds(1.0f);
    steps.push_back("scaled");
    co_await waitRealSeconds(1.0f);
    steps.push_back("real");
}

TEST_F(RoutineTest, ScaledWaitsStandStillWhilePausedRealWaitsDoNot) {
    r->startRoutine(scaledThenReal(steps));
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});  // runs to its first wait at once
    Time::setTimeScale(0);
    engine.runFrames(120);
    EXPECT_EQ(steps.size(), 1u);
    Time::setTimeScale(1);
    // 61 frames of 1/60 s come to 1.017 s, one frame more than the wait, so rounding in the summed
    // time cannot decide the result.
    engine.runFrames(61);
    ASSERT_EQ(steps.size(), 2u);
    Time::setTimeScale(0);
    engine.runFrames(61);
    EXPECT_EQ(steps.size(), 3u);
}

// Counts once at the start and once for each frame it is resumed in, so three frames give 4.
Routine frames(int& n) {
    for (;;) {
        ++n;
        co_await nextFrame();
    }
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutines) {
    int n = 0;
    r->startRoutine(frames(n));
    engine.runFrames(3);
    EXPECT_EQ(n, 4);
    g->setActive(false);
    engine.runFrames(3);
    EXPECT_EQ(n, 4);
    g->setActive(true);  // reactivating does not revive it
    engine.runFrames(3);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(engine.activeRoutines(), 0u);

    int m = 0;
    r->startRoutine(frames(m));
    engine.world().destroy(g);
    engine.runFrames(3);
    // Destroyed before any frame ran, so only the count made inside startRoutine is there.
    EXPECT_EQ(m, 1);
    EXPECT_EQ(engine.activeRoutines(), 0u);
}

Routine child(std::vector<std::string>& steps) {
    steps.push_back("child-begin");
    co_await nextFrame();
    steps.push_back("child-end");
}

// op is taken by value, so the coroutine holds its own share of the operation across the waits;
// steps and flag stay the caller's.
Routine parent(std::vector<std::string>& steps, AsyncOperationPtr op, bool& flag) {
    co_await child(steps);
    steps.push_back("after-child");
    co_await waitUntil([&flag] { return flag; });
    steps.push_back("after-until");
    co_await op;
    steps.push_back("after-op");
}

TEST_F(RoutineTest, ChildRoutinesPredicatesAndAsyncOperations) {
    auto op = std::make_shared<AsyncOperation>();
    bool flag = false;
    r->startRoutine(parent(steps, op, flag));
    EXPECT_EQ(steps, (std::vector<std::string>{"child-begin"}));
    engine.frame(1.0f / 60);
    // The parent goes on in the same frame in which its child ends, with no frame lost between
    // them.
    EXPECT_EQ(steps, (std::vector<std::string>{"child-begin", "child-end", "after-child"}));
    engine.runFrames(5);
    EXPECT_EQ(steps.size(), 3u);
    flag = true;
    engine.frame(1.0f / 60);
    EXPECT_EQ(steps.back(), "after-until");
    engine.runFrames(3);
    op->complete();
    engine.frame(1.0f / 60);
    EXPECT_EQ(steps.back(), "after-op");
    EXPECT_EQ(engine.activeRoutines(), 0u);
}

Routine stopper(Component& owner, int& n) {
    ++n;
    co_await nextFrame();
    owner.gameObject().setActive(false);  // stops this very routine
    // Still reached, because stopping takes hold at the next wait and not in the middle of the
    // body. The third increment never runs, so n ends at 2.
    ++n;
    co_await nextFrame();
    ++n;
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    int n = 0;
    r->startRoutine(stopper(*r, n));
    engine.runFrames(4);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(engine.activeRoutines(), 0u);
}

}  // namespace
}  // namespace vantage::test
