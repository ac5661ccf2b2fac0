/*
 * Checks the easing curves, the reading of names and parameters, and tweens run by a real engine.
 * The fixture starts a tween on an object, steps the engine in frames of a tenth of a second and
 * reads the transform at times where the value is easy to work out. Value tweens are watched
 * through a registered component and a plain function instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace vantage::test {

// Receives value tweens by operation name.
class ValueSink : public Component {
    VANTAGE_COMPONENT(ValueSink)
public:
    std::vector<float> values;
    void Setvalue(float v) { values.push_back(v); }
};

// The tween finds the method by this text, so it must match the "onupdate" name used below.
VANTAGE_REGISTER(ValueSink, [](auto& t) { t.op("Setvalue", &ValueSink::Setvalue); })

namespace {

struct EaseCase {
    Ease curve;
    float t;
    float expected;
};

TEST(EaseTest, CurvesHitTheirKnownValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.0f, 0.0f},          {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 1.0f, 1.0f},          {Ease::Spring, 0.0f, 0.0f},
        {Ease::Spring, 0.25f, 0.66334f},     {Ease::Spring, 0.5f, 1.05102f},
        {Ease::Spring, 0.75f, 0.98635f},     {Ease::Spring, 1.0f, 1.0f},
        {Ease::EaseOutBack, 0.0f, 0.0f},     {Ease::EaseOutBack, 0.5f, 1.08770f},
        {Ease::EaseOutBack, 1.0f, 1.0f},     {Ease::EaseInOutSine, 0.25f, 0.14645f},
        {Ease::EaseInOutSine, 0.5f, 0.5f},   {Ease::EaseOutQuad, 0.25f, 0.4375f},
        {Ease::EaseOutQuad, 0.75f, 0.9375f}, {Ease::Linear, 1.5f, 1.0f},  // clamped
    };
    // Curves may pass 1 on the way, as Spring does at 0.5, but end on it. For EaseOutQuad at 0.25
    // the value is 1 - 0.75 * 0.75 = 0.4375.
    for (const auto& c : cases)
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-4f)
            << "curve " << int(c.curve) << " at " << c.t;
}

TEST(EaseTest, NamesReadCaseInsensitively) {
    Ease e = Ease::Linear;
    EXPECT_TRUE(easeFromName("easeoutback", e));
    EXPECT_EQ(e, Ease::EaseOutBack);
    EXPECT_TRUE(easeFromName("spring", e));
    EXPECT_EQ(e, Ease::Spring);
    EXPECT_FALSE(easeFromName("bouncy", e));
    LoopType l = LoopType::None;
    EXPECT_TRUE(loopTypeFromName("pingpong", l));
    EXPECT_EQ(l, LoopType::PingPong);
}

// The engine is declared before `tweens` because members are initialised in that order and
// `Tweens::get()` is called with the engine already up. SetUp runs after both, so the object is
// created in a live world.
class TweensTest : public ::testing::Test {
protected:
    void SetUp() override { g = GameObject::create("Panel"); }
    // The time scale is static and would otherwise carry a pause into the next test.
    void TearDown() override { Time::setTimeScale(1); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number
        // doesn't lose a frame: 10.2 seconds gives 102 frames.
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i)
            engine.frame(0.1f);
    }
    float scaleX() const { return g->transform().localScale().x; }

    Engine engine;
    GameObject* g = nullptr;
    Tweens& tweens = Tweens::get();
};

TEST_F(TweensTest, PingPongGoesThereAndBackForever) {
    tweens.scaleTo(*g, {.x = 2, .time = 1, .loopType = LoopType::PingPong});
    run(0.5f);
    EXPECT_NEAR(scaleX(), 1.5f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(scaleX(), 2.0f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(scaleX(), 1.5f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(scaleX(), 1.0f, 1e-4f);
    // A full there-and-back takes 2 seconds, so 10.2 more is five rounds and 0.2 seconds, which
    // leaves the scale at 1.2.
    run(10.2f);
    EXPECT_NEAR(scaleX(), 1.2f, 1e-3f);
    EXPECT_EQ(tweens.count(*g), 1u);
    EXPECT_NEAR(g->transform().localScale().y, 1.0f, 1e-6f);  // untouched axis
}

TEST_F(TweensTest, FromTweenShowsItsStartDuringTheDelayThenEnds) {
    tweens.scaleFrom(*g, {.x = 0, .y = 0, .time = 0.5f, .delay = 0.5f});
    // No frame has run yet: the start value is applied by the call itself. z was not given and
    // keeps its 1.
    EXPECT_EQ(g->transform().localScale(), Vec3(0, 0, 1));
    run(0.3f);
    EXPECT_EQ(g->transform().localScale(), Vec3(0, 0, 1));
    // 0.8 seconds in all, less the 0.5 delay, is 0.3 of a 0.5 second tween: 0.6 of the way from 0
    // to 1.
    run(0.5f);
    EXPECT_NEAR(scaleX(), 0.6f, 1e-3f);
    run(0.3f);
    EXPECT_EQ(g->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, UnscaledTweensRunWhilePausedOthersWait) {
    GameObject* other = GameObject::create("Other");
    tweens.scaleTo(*g, {.x = 3, .time = 1, .ignoreTimeScale = true});
    tweens.scaleTo(*other, {.x = 3, .time = 1});
    Time::setTimeScale(0);
    run(0.5f);
    EXPECT_NEAR(scaleX(), 2.0f, 1e-4f);
    // Compared exactly, since a waiting tween must not have touched the scale at all.
    EXPECT_EQ(other->transform().localScale().x, 1.0f);
}

TEST_F(TweensTest, MoveFromRunsInParentSpaceWhenLocal) {
    GameObject* parent = GameObject::create("Canvas");
    parent->transform().setPosition(Vec3(10, 20, 0));
    g->transform().setParent(&parent->transform(), false);
    g->transform().setLocalPosition(Vec3(0, 5, 0));
    // y is taken in the parent's space; read as a world position, 1000 would give a local y of
    // 980.
    tweens.moveFrom(*g, TweenParams::hash({{"y", 1000}, {"time", 1}, {"islocal", true}}));
    EXPECT_EQ(g->transform().localPosition(), Vec3(0, 1000, 0));
    run(1.0f);
    EXPECT_EQ(g->transform().localPosition(), Vec3(0, 5, 0));

    tweens.moveTo(*g, {.x = 0, .time = 1});  // world x 0 is local x -10
    run(1.0f);
    EXPECT_NEAR(g->transform().localPosition().x, -10.0f, 1e-4f);
}

TEST_F(TweensTest, StoppingAnObjectRemovesOnlyItsTweens) {
    GameObject* other = GameObject::create("Other");
    tweens.scaleTo(*g, {.x = 2, .time = 1});
    tweens.moveTo(*g, {.y = 2, .time = 1});
    tweens.scaleTo(*other, {.x = 2, .time = 1});
    tweens.stopTweens(*g);
    run(0.5f);
    EXPECT_EQ(tweens.count(*g), 0u);
    // Stopping leaves the scale where it was and doesn't jump to the target.
    EXPECT_EQ(scaleX(), 1.0f);
    EXPECT_NEAR(other->transform().localScale().x, 1.5f, 1e-4f);
}

TEST_F(TweensTest, TweensOfDestroyedObjectsDropSilently) {
    Log::setCapture(true);
    Log::takeCaptured();
    // A looping tween doesn't end by itself, so the count can drop to zero only because its object
    // is gone.
    tweens.scaleTo(*g, {.x = 2, .time = 1, .loopType = LoopType::Loop});
    engine.world().destroy(g);
    run(0.3f);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_EQ(Log::takeCaptured(), "");
    Log::setCapture(false);
}

TEST_F(TweensTest, ValueTweenCallsTheNamedOperationWithIntegerParameters) {
    GameObject* receiver = GameObject::create("Receiver");
    auto* sink = receiver->addComponent<ValueSink>();
    float seen = -1;
    // The numbers are given as integers on purpose: they must be read as floats just the same.
    auto p = TweenParams::hash({{"from", 0},
                                {"to", 10},
                                {"time", 1},
                                {"onupdate", "Setvalue"},
                                {"onupdatetarget", receiver}});
    // Set beside the named operation; both receive the values.
    p.onUpdateFn = [&](float v) { seen = v; };
    tweens.valueTo(*g, p);
    run(0.5f);
    ASSERT_FALSE(sink->values.empty());
    EXPECT_NEAR(sink->values.back(), 5.0f, 1e-4f);
    EXPECT_NEAR(seen, 5.0f, 1e-4f);
    // 1.1 seconds in all runs past the end, and the last value delivered must be exactly the
    // target.
    run(0.6f);
    EXPECT_EQ(sink->values.back(), 10.0f);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, BadNamedParametersAreLoggedAndIgnored) {
    Log::setCapture(true);
    Log::takeCaptured();
    // The valid delay comes after both bad entries, so it shows that reading goes on past them.
    // `time` stays at 1.
    const auto p = TweenParams::hash({{"time", "slow"}, {"wobble", 3}, {"delay", 2}});
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_EQ(p.time, 1.0f);
    EXPECT_EQ(p.delay, 2.0f);
    EXPECT_NE(log.find("'time'"), std::string::npos);
    EXPECT_NE(log.find("'wobble'"), std::string::npos);
}

TEST_F(TweensTest, CallbacksMayStopAndStartTweensMidUpdate) {
    auto p = TweenParams{.time = 0.2f, .from = 0, .to = 1};
    // Removes the very tween that is calling it and adds another to the same object while the
    // update is under way.
    p.onUpdateFn = [&](float) {
        tweens.stopTweens(*g);
        tweens.scaleTo(*g, {.x = 4, .time = 0.1f});
    };
    tweens.valueTo(*g, p);
    engine.frame(0.1f);
    // The value tween lasts 0.2 seconds and would still be running after one frame, so a count of
    // one means it was removed and the new scale tween remains.
    EXPECT_EQ(tweens.count(*g), 1u);
    engine.frame(0.1f);
    EXPECT_EQ(scaleX(), 4.0f);
}

}  // namespace
}  // namespace vantage::test
