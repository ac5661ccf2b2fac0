/*
 * Plays small clips written as JSON on a body with one child and checks the child's pose after a
 * known number of fixed frames. The fixture puts the clips in the asset cache, where players and
 * controllers find them by name. Some tests drive a ClipPlayer directly, others steer an Animator
 * through the parameters of one shared controller, and the last feeds malformed data to the
 * parsers.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vantage::test {
namespace {

using Json = nlohmann::json;

// Files the parsed clip in the cache under its name, which is how Assets::get and a state's "clip"
// entry reach it. The text must be valid, because the result is unwrapped without a check.
std::shared_ptr<AnimationClip> clipFrom(const char* name, const char* text) {
    auto clip = AnimationClip::parse(Json::parse(text), name).value();
    clip->name = name;
    Assets::add<AnimationClip>(name, clip);
    return clip;
}

class AnimTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* body = nullptr;
    Transform* arm = nullptr;

    void SetUp() override {
        body = GameObject::create("Body");
        arm = &GameObject::create("Arm", &body->transform())->transform();
        // Two seconds: the arm slides 2 m along x and turns 90 degrees about y.
        clipFrom("slide", R"({"length": 2, "tracks": [{"path": "Arm",
            "position": [[0, [0, 0, 0]], [2, [2, 0, 0]]],
            "rotation": [[0, [0, 0, 0]], [2, [0, 90, 0]]]}]})");
        clipFrom("swing", R"({"length": 1, "loop": true, "tracks": [{"path": "Arm",
            "rotation": [[0, [-30, 0, 0]], [0.5, [30, 0, 0]], [1, [-30, 0, 0]]]}]})");
    }
    // The cache is not part of the fixture, so the clips are dropped here rather than left for the
    // next test.
    void TearDown() override { Assets::clearCache(); }
    // Rounds to whole 60 Hz frames, halves upward: 0.125 s is 7.5 frames and runs 8. Tolerances in
    // the tests have to absorb the difference.
    void seconds(float s) { engine.runFrames(int(std::lround(s * 60)), 1.0f / 60); }
};

TEST_F(AnimTest, ClipPlaysByNameReportsNormalisedTimeAndStopsAtItsEnd) {
    auto* player = body->addComponent<ClipPlayer>();
    player->clips = {Assets::get<AnimationClip>("slide")};
    player->playAutomatically = false;
    ClipState* s = player->state("slide");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->length(), 2.0f);
    EXPECT_FALSE(player->play("missing"));

    ASSERT_TRUE(player->play("slide"));
    seconds(1);
    EXPECT_TRUE(player->isPlaying("slide"));
    EXPECT_NEAR(s->normalizedTime(), 0.5f, 0.01f);
    EXPECT_NEAR(arm->localPosition().x, 1.0f, 0.02f);
    EXPECT_NEAR(arm->localEulerAngles().y, 45.0f, 1.0f);  // slerp half way

    // With the first second this makes 126 frames, or 2.1 s, just past the end.
    seconds(1.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(s->normalizedTime(), 0.0f);        // rewound
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-4f);  // last pose holds
}

// Bones are found once, then followed through the changes that could make a
// path name another transform: a re-parenting, or the bone destroyed.
TEST_F(AnimTest, PlayingClipFollowsItsBonesThroughHierarchyChanges) {
    auto* player = body->addComponent<ClipPlayer>();
    player->clips = {Assets::get<AnimationClip>("slide")};
    player->playAutomatically = false;
    ASSERT_TRUE(player->play("slide"));
    // The clip's clock runs on through the changes below, so whichever arm is bound takes the pose
    // for the total time: 0.5 s, 1.0 s and 1.25 s give the same figures in metres.
    seconds(0.5f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 0.02f);

    // Moved away: no longer "Arm" under the body, so it stays put...
    GameObject* elsewhere = GameObject::create("Elsewhere");
    arm->setParent(&elsewhere->transform(), false);
    const float left = arm->localPosition().x;
    // ...while a new arm in its place takes the pose.
    Transform* second = &GameObject::create("Arm", &body->transform())->transform();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, left);
    EXPECT_NEAR(second->localPosition().x, 1.0f, 0.02f);

    // Destroyed and replaced: the replacement takes the pose.
    engine.world().destroy(&second->gameObject());
    // Made before the next frame runs, so no frame passes without an Arm under the body.
    Transform* third = &GameObject::create("Arm", &body->transform())->transform();
    seconds(0.25f);
    EXPECT_NEAR(third->localPosition().x, 1.25f, 0.02f);
}

TEST_F(AnimTest, ClipResumesFromASetPositionAtItsSpeed) {
    auto* player = body->addComponent<ClipPlayer>();
    player->clips = {Assets::get<AnimationClip>("slide")};
    ClipState* s = player->state("slide");
    // Position and speed are set before play, which must keep them: 0.75 of two seconds is 1.5 s,
    // hence x = 1.5 m below.
    s->setNormalizedTime(0.75f);
    s->speed = 2.0f;
    player->play("slide");
    EXPECT_NEAR(arm->localPosition().x, 1.5f, 1e-4f);  // posed at once
    // Eight frames at double speed add about 0.267 s of clip time, which gives a normalised time
    // near 0.883, inside the 0.01 allowed around 0.875.
    seconds(0.125f);
    EXPECT_NEAR(s->normalizedTime(), 0.875f, 0.01f);
    seconds(0.15f);  // 0.25 s at double speed finishes the last quarter
    EXPECT_FALSE(player->isPlaying());
    player->stop();
    EXPECT_FLOAT_EQ(s->time, 0.0f);
}

// "any" matches whichever state is current, and canTransitionToSelf false keeps the Walk trigger
// from restarting Walk. Only Walk has a clip; the other states can be told apart only by name.
// Fire leaves by its exitTime, not by a condition.
const char* kController = R"({
  "parameters": [{"name": "Walk", "type": "trigger"}, {"name": "Gun", "type": "bool"},
                 {"name": "AnimVal", "type": "int"}, {"name": "speed", "type": "float"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Walk", "clip": "swing"}, {"name": "Aim"},
             {"name": "Variant"}, {"name": "Fire", "speed": 2}],
  "transitions": [
    {"from": "any", "to": "Walk", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Walk", "mode": "if"}]},
    {"from": "Walk", "to": "Aim", "conditions": [{"parameter": "Gun", "mode": "if"}]},
    {"from": "Aim", "to": "Idle", "conditions": [{"parameter": "Gun", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Variant",
     "conditions": [{"parameter": "AnimVal", "mode": "equals", "threshold": 1}]},
    {"from": "Variant", "to": "Fire",
     "conditions": [{"parameter": "AnimVal", "mode": "greater", "threshold": 1}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1.0}]})";

TEST_F(AnimTest, AnimatorFollowsTriggersBoolsIntsAndExitTimes) {
    auto controller = AnimatorController::parse(Json::parse(kController), "controller.json");
    ASSERT_TRUE(controller) << controller.error().what();
    auto* animator = body->addComponent<Animator>();
    animator->controller = *controller;
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->setTrigger("Walk");
    EXPECT_TRUE(animator->getTrigger("Walk"));
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_FALSE(animator->getTrigger("Walk"));  // used up
    // Fifteen frames bring the swing from -30 degrees to its midpoint at 0. The arm turns 2
    // degrees a frame here, so a tolerance of 1 leaves no room for a frame too many or too few.
    seconds(0.25f);
    EXPECT_NEAR(arm->localEulerAngles().x, 0.0f, 1.0f);  // the walk swings the arm

    animator->setTrigger("Walk");  // no self transition: the trigger waits
    engine.frame(1.0f / 60);
    EXPECT_TRUE(animator->getTrigger("Walk"));
    // Left set, the trigger would fire the "any" transition once the state is no longer Walk and
    // pull the animator back out of Aim.
    animator->resetTrigger("Walk");

    animator->setBool("Gun", true);
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Aim");
    animator->setBool("Gun", false);
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->setInteger("AnimVal", 1);
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Variant");
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Variant");  // 1 is not greater than 1
    animator->setInteger("AnimVal", 2);
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Fire");
    animator->setInteger("AnimVal", 0);
    // 24 frames at speed 2 put Fire at 0.8 of its length; the 9 that follow bring it to 1.1, past
    // exitTime 1.
    seconds(0.4f);  // a clipless state lasts one second, here at double speed
    EXPECT_EQ(animator->currentState(), "Fire");
    seconds(0.15f);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->setEnabled(false);  // a disabled animator holds its state
    animator->setTrigger("Walk");
    seconds(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimTest, DampedFloatApproachesItsTargetAndUnknownNamesAreLoggedOnce) {
    auto* animator = body->addComponent<Animator>();
    animator->controller = AnimatorController::parse(Json::parse(kController), "c.json").value();
    // No frame runs in this test, so the damped form has to advance by its own arguments at each
    // call. The first step goes only part of the way to 8; 200 more bring it within 0.01.
    animator->setFloat("speed", 8.0f, 2.0f, 0.2f);
    const float first = animator->getFloat("speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 2.0f);
    for (int i = 0; i < 200; ++i)
        animator->setFloat("speed", 8.0f, 2.0f, 0.2f);
    EXPECT_NEAR(animator->getFloat("speed"), 8.0f, 0.01f);
    animator->setFloat("speed", 3.0f);
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 3.0f);

    Log::setCapture(true);
    animator->setTrigger("Nope");
    animator->setTrigger("Nope");
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_NE(log.find("unknown parameter 'Nope'"), std::string::npos);
    // First and last match coincide when the name was logged once; the check above rules out no
    // match at all.
    EXPECT_EQ(log.find("Nope"), log.rfind("Nope"));
}

// Places count from zero, so "/transitions/0" is the first transition. The one in the second case
// has neither conditions nor an exitTime, so nothing would decide when it is taken.
TEST_F(AnimTest, BadDataIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": []})", "/states: expected a non-empty list"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0: a transition needs"},
        {R"({"states": [{"name": "A", "clip": "nothing"}]})", "/states/0/clip: unknown clip"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
            "conditions": [{"parameter": "x"}]}]})",
         "/transitions/0/conditions/0/parameter: unknown parameter"},
    };
    Log::setCapture(true);
    for (const Case& c : cases) {
        const auto r = AnimatorController::parse(Json::parse(c.text), "c.json");
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(std::string(r.error().what()).find(c.expected), std::string::npos)
            << r.error().what();
    }
    // The second key's time, 0.5, is earlier than the first's, 1, so the place ends in index 1.
    const auto clip = AnimationClip::parse(
        Json::parse(R"({"tracks": [{"position": [[1, [0,0,0]], [0.5, [0,0,0]]]}]})"), "clip.json");
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().place, "/tracks/0/position/1");
    EXPECT_FALSE(Assets::get<AnimatorController>("no_such_controller"));
    EXPECT_NE(Log::takeCaptured().find("no_such_controller.json: /: cannot open the file"),
              std::string::npos);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::test
