/*
 * Schedules operations on components by name or by member pointer, steps the engine and checks
 * when they fire, what cancels them and where errors are reported. Delays run on scaled time and
 * frames are 1/60 s, so the frame counts are chosen to land clearly before or after a due time.
 * Results show in the recorder's counter or in the shared journal. Further tests cover messages to
 * a whole object, the frame delta and the random ranges.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::test {
namespace {

class TimeAndCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        g = GameObject::create("A");
        r = g->addComponent<Recorder>();
    }
    // The time scale is static, so a value left by one test would slow or stop the next.
    void TearDown() override { Time::setTimeScale(1); }
    Engine engine;
    GameObject* g = nullptr;
    Recorder* r = nullptr;
};

TEST_F(TimeAndCallsTest, NamedCallsFireOnScaledTimeAndStandStillWhilePaused) {
    r->invoke("Bump", 0.5f);
    engine.runFrames(20);  // 0.333 s
    EXPECT_EQ(r->counter, 0);
    Time::setTimeScale(0);
    engine.runFrames(600);  // ten real seconds of pause
    EXPECT_EQ(r->counter, 0);
    EXPECT_TRUE(r->isInvoking("Bump"));
    Time::setTimeScale(1);
    // 20 + 11 frames make 31 / 60 = 0.517 s of scaled time, just past the 0.5 s delay; the 600
    // paused frames add nothing.
    engine.runFrames(11);
    EXPECT_EQ(r->counter, 1);
    EXPECT_FALSE(r->isInvoking("Bump"));
}

TEST_F(TimeAndCallsTest, CancelDropsEveryPendingCallOfThatName) {
    r->invoke("Bump", 0.1f);
    r->invoke("Bump", 0.2f);
    r->invoke("Fire", 0.1f);
    r->cancelInvoke("Bump");
    // Half a second, well past both delays, so a call that survived the cancel would show.
    engine.runFrames(30);
    EXPECT_EQ(r->counter, 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r:Fire"), 1);
}

TEST_F(TimeAndCallsTest, RepeatingCallsAndCallsOnDestroyedTargets) {
    r->invokeRepeating("Bump", 0.1f, 0.1f);
    engine.runFrames(31);  // ~0.517 s: fires at 0.1 .. 0.5
    EXPECT_EQ(r->counter, 5);
    Ref<Recorder> ref(r);
    // From here on r points at a destroyed component, so the test asks ref and the engine and
    // leaves r alone.
    engine.world().destroy(g);
    engine.runFrames(30);
    EXPECT_FALSE(ref);
    // A repeating call would otherwise stay pending for ever; losing its target is what ends it.
    EXPECT_EQ(engine.pendingInvokes(), 0u);
}

TEST_F(TimeAndCallsTest, UnknownNamesAreLoggedNeverFatal) {
    Log::setCapture(true);
    r->invoke("NoSuchOperation", 0.1f);
    EXPECT_FALSE(r->call("AlsoMissing"));
    g->sendMessage("NobodyHasThis");  // no receiver required: silent
    // Ten frames are 0.167 s, longer than the 0.1 s delay, so the error is in the log by now
    // whether it is written when scheduling or when the call falls due.
    engine.runFrames(10);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_NE(log.find("NoSuchOperation"), std::string::npos);
    EXPECT_NE(log.find("AlsoMissing"), std::string::npos);
    EXPECT_EQ(log.find("NobodyHasThis"), std::string::npos);
}

// A second registered type, for calls aimed at the wrong class.
class Other : public Component {
    VANTAGE_COMPONENT(Other)
public:
    void Ping() {}
};
VANTAGE_REGISTER(Other, [](auto& t) { t.op("Ping", &Other::Ping); })

TEST_F(TimeAndCallsTest, CallsByMemberAreCallsByTheirRegisteredName) {
    // Scheduled by member, seen and cancelled by name, and the other way round.
    r->invoke(&Recorder::Bump, 0.1f);
    EXPECT_TRUE(r->isInvoking("Bump"));
    r->invoke("Fire", 0.1f);
    EXPECT_TRUE(r->isInvoking(&Recorder::Fire));
    r->cancelInvoke(&Recorder::Fire);
    // Add fires with 0 and so leaves counter alone, which keeps the value below a count of Bump
    // calls only.
    r->invokeRepeating(&Recorder::Add, 0.1f, 0.1f);  // no argument: 0
    engine.runFrames(12);
    EXPECT_EQ(r->counter, 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r:Fire"), 0);
    // Still pending after it has fired, because a repeating call stays scheduled until it is
    // cancelled.
    EXPECT_TRUE(r->isInvoking(&Recorder::Add));
    r->cancelInvoke(&Recorder::Add);
    EXPECT_FALSE(r->isInvoking("Add"));

    auto* second = g->addComponent<Recorder>();
    second->label = "s";
    // A message goes to the object, so both recorders on it answer, each under its own label.
    g->sendMessage(&Recorder::Fire);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r:Fire"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "s:Fire"), 1);
}

TEST_F(TimeAndCallsTest, CallsByMemberThatCannotResolveAreErrorLines) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* logged;
    };
    Other* other = g->addComponent<Other>();
    // The calls are wrapped in lambdas so that none runs before the loop has switched log capture
    // on.
    const Case cases[] = {
        {"unregistered", [&] { r->invoke(&Recorder::Unlisted, 0.1f); }, "not registered"},
        {"wrong class", [&] { other->invoke(&Recorder::Bump, 0.1f); },
         "Recorder operation on Other"},
        {"message", [&] { g->sendMessage(&Recorder::Unlisted); }, "not registered"},
    };
    for (const Case& c : cases) {
        Log::setCapture(true);
        c.call();
        // Longer than the 0.1 s delay, so a call that had been scheduled in spite of the error
        // would have fired and shown in the checks after the loop.
        engine.runFrames(10);
        const std::string log = Log::takeCaptured();
        Log::setCapture(false);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
    }
    // The object does hold a Recorder with Bump, but a call made on other is not passed on to it.
    EXPECT_EQ(r->counter, 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r:Unlisted"), 0);
    EXPECT_EQ(engine.pendingInvokes(), 0u);
}

TEST_F(TimeAndCallsTest, SendMessageReachesEveryComponentWithTheOperation) {
    auto* second = g->addComponent<Recorder>();
    g->sendMessage("Add", OpArg(3));
    EXPECT_EQ(r->counter, 3);
    EXPECT_EQ(second->counter, 3);
    g->setActive(false);
    // An inactive object receives no messages, so the counter stays at 3 instead of reaching 6.
    g->sendMessage("Add", OpArg(3));
    EXPECT_EQ(r->counter, 3);
}

TEST_F(TimeAndCallsTest, FrameDeltaIsCappedAndTimeScaleScalesIt) {
    engine.frame(5.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    Time::setTimeScale(0.5f);
    // Below the cap, so the unscaled delta is the full 0.1 s and the scaled one is 0.1 * 0.5 =
    // 0.05 s.
    engine.frame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndSeedsRepeat) {
    Random::seed(42);
    std::vector<int> first;
    bool sawLo = false, sawHiMinusOne = false;
    // Only 3, 4, 5 and 6 can come up, so in 2000 draws both ends are practically certain to be
    // seen.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLo |= v == 3;
        sawHiMinusOne |= v == 6;
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawLo && sawHiMinusOne);
    // An empty range gives back its bound instead of failing.
    EXPECT_EQ(Random::range(5, 5), 5);
    // Seeding again rewinds the sequence, whatever was drawn in between, so the first ten values
    // must repeat in order.
    Random::seed(42);
    for (int v : first)
        EXPECT_EQ(Random::range(3, 7), v);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The float range may return its upper bound, unlike the integer one.
        ASSERT_LE(f, 1.0f);
    }
}

}  // namespace
}  // namespace vantage::test
