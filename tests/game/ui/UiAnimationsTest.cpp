/*
 * Covers the looping pulse, slide-in, pop-in and spin components by activating their objects,
 * running fixed 0.05 s frames and comparing transforms with values worked out by hand. Objects are
 * made inactive, configured, then activated, which is the moment a component takes its start pose.
 * Switching an object off and on again stands for a panel being reopened, and several tests do so
 * to show that animations restart cleanly without piling up or drifting.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/ui/LoopScaleTweenAnim.h"
#include "game/ui/MoveTweenAnim.h"
#include "game/ui/Rotateobject.h"
#include "game/ui/ScaleTweenAnim.h"

namespace vantage::game {
namespace {

class UiAnimationsTest : public ::testing::Test {
protected:
    // Components get their fields before the object first becomes active.
    template <typename T>
    T* inactiveWith(const char* name) {
        GameObject* g = GameObject::create(name);
        g->setActive(false);
        return g->addComponent<T>();
    }
    // Rounds to whole frames of 0.05 s, so 0.25 s is five frames and 0.9 s is eighteen.
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 20 + 0.5f); ++i)
            engine.frame(0.05f);
    }
    // Both switches happen with no frame in between, so a component must stop and restart its work
    // within the calls themselves.
    static void reactivate(Component* c) {
        c->gameObject().setActive(false);
        c->gameObject().setActive(true);
    }

    Engine engine;
    Tweens& tweens = Tweens::get();
};

TEST_F(UiAnimationsTest, PulseRestartsFromOneWithoutStacking) {
    auto* pulse = inactiveWith<LoopScaleTweenAnim>("PlayButton");
    pulse->_easetype = Ease::Linear;
    pulse->gameObject().setActive(true);
    run(0.25f);
    // Linear easing makes this exact: a rise from 1 to 1.1 over half a second is at 1.05 after
    // 0.25 s. The z scale takes no part.
    EXPECT_NEAR(pulse->transform().localScale().x, 1.05f, 1e-4f);
    EXPECT_NEAR(pulse->transform().localScale().y, 1.05f, 1e-4f);
    EXPECT_EQ(pulse->transform().localScale().z, 1.0f);

    // Two restarts in a row would leave extra tweens behind if switching off did not end the
    // running one; the count below must still be one.
    reactivate(pulse);
    reactivate(pulse);
    EXPECT_EQ(pulse->transform().localScale(), Vec3(1.0f));
    run(0.25f);
    EXPECT_EQ(tweens.count(pulse->gameObject()), 1u);
    EXPECT_NEAR(pulse->transform().localScale().x, 1.05f, 1e-4f);
    run(0.5f);  // back and forth
    // At 0.75 s the pulse has risen to 1.1 and spent 0.25 s coming down, which gives 1.05 again.
    EXPECT_NEAR(pulse->transform().localScale().x, 1.05f, 1e-4f);
}

TEST_F(UiAnimationsTest, PulseWaitsForItsDelayAtScaleOne) {
    auto* pulse = inactiveWith<LoopScaleTweenAnim>("Gift");
    pulse->_delay = 1.0f;
    // A scale of 3 shows that activation resets the object to one at once, before the delay has
    // passed.
    pulse->transform().setLocalScale(Vec3(3.0f));
    pulse->gameObject().setActive(true);
    run(0.9f);
    EXPECT_EQ(pulse->transform().localScale(), Vec3(1.0f));
    // Now 1.3 s in, 0.3 s past the delay. The easing is left at its default, so the check asks for
    // growth and not for an exact value.
    run(0.4f);
    EXPECT_GT(pulse->transform().localScale().x, 1.0f);
}

TEST_F(UiAnimationsTest, SlideInStartsFromItsRecordedPositionEachTime) {
    // A panel at its parent's origin is a recorded place like any other.
    for (const float localY : {50.0f, 0.0f}) {
        GameObject* canvas = GameObject::create("Canvas");
        canvas->transform().setPosition(Vec3(0, 100, 0));
        auto* slide = inactiveWith<MoveTweenAnim>("Panel");
        slide->transform().setParent(&canvas->transform(), false);
        slide->transform().setLocalPosition(Vec3(0, localY, 0));
        slide->gameObject().setActive(true);
        EXPECT_EQ(slide->_InitialPosition, Vec3(0, localY, 0));
        // A plain object slides in world space from its world y + 1000.
        const float from = 100 + localY + 1000;
        // The canvas adds 100, so the starts are 1150 and 1100 for local y of 50 and 0.
        EXPECT_NEAR(slide->transform().position().y, from, 1e-3f) << localY;
        // Reopening in mid-slide is the hard case: recording the position again on activation
        // would store a point in flight, and the panel would come to rest higher after every
        // reopening.
        for (int reopen = 0; reopen < 2; ++reopen) {
            run(0.2f);  // cut off mid-way
            EXPECT_LT(slide->transform().position().y, from) << localY;
            reactivate(slide);
            EXPECT_EQ(slide->_InitialPosition, Vec3(0, localY, 0)) << localY;
            EXPECT_NEAR(slide->transform().position().y, from, 1e-3f) << localY;
        }
        run(0.6f);
        EXPECT_NEAR(slide->transform().localPosition().y, localY, 1e-3f) << localY;
    }
}

TEST_F(UiAnimationsTest, SlideDirectionsOffsetTheirAxis) {
    struct Case {
        eMOVE_MODE mode;
        Vec3 start;
    };
    for (const Case c :
         {Case{eMOVE_MODE::Up, {0, 10, 0}}, Case{eMOVE_MODE::Down, {0, -10, 0}},
          Case{eMOVE_MODE::Left, {-10, 0, 0}}, Case{eMOVE_MODE::Right, {10, 0, 0}}}) {
        auto* slide = inactiveWith<MoveTweenAnim>("Card");
        slide->_moveMode = c.mode;
        // A distance of 10 replaces the 1000 seen above. The cards have no parent and sit at the
        // origin, so the start position equals the offset alone and can be compared exactly.
        slide->defaultValue = 10;
        slide->gameObject().setActive(true);
        EXPECT_EQ(slide->transform().position(), c.start) << int(c.mode);
    }
}

TEST_F(UiAnimationsTest, PopInOncePerSceneAnimatesOnlyTheFirstTime) {
    // Two objects differ in the flag alone, so any difference after reopening comes from it.
    auto* once = inactiveWith<ScaleTweenAnim>("Coins");
    once->IsAnimOncePerSceneActive = true;
    auto* every = inactiveWith<ScaleTweenAnim>("Claim");
    for (ScaleTweenAnim* pop : {once, every}) {
        pop->gameObject().setActive(true);
        // Hidden means zero in x and y; z keeps its final value.
        EXPECT_EQ(pop->transform().localScale(), Vec3(0, 0, 1));
    }
    run(0.6f);
    EXPECT_EQ(once->transform().localScale(), Vec3(1.0f));
    reactivate(once);
    reactivate(every);
    EXPECT_EQ(once->transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(tweens.count(once->gameObject()), 0u);
    // Animcount counts the animations started: the skipped reopening leaves it at 1, while the
    // other object reaches 2.
    EXPECT_EQ(once->Animcount, 1);
    EXPECT_EQ(every->transform().localScale(), Vec3(0, 0, 1));
    EXPECT_EQ(every->Animcount, 2);
}

TEST_F(UiAnimationsTest, PopInWaitsHiddenForItsDelay) {
    auto* pop = inactiveWith<ScaleTweenAnim>("Button");
    pop->AnimDelay = 1.0f;
    pop->DefaultScaleValue = Vec3(2.0f);
    pop->gameObject().setActive(true);
    run(0.9f);
    // The z value is already 2, taken from DefaultScaleValue, while x and y wait at zero for the
    // delay to end.
    EXPECT_EQ(pop->transform().localScale(), Vec3(0, 0, 2));
    run(0.7f);
    EXPECT_EQ(pop->transform().localScale(), Vec3(2.0f));
}

TEST_F(UiAnimationsTest, SpinTurnsAboutTheForwardAxisBothWays) {
    auto* cw = inactiveWith<Rotateobject>("Loader");
    auto* acw = inactiveWith<Rotateobject>("Loader2");
    cw->speed = acw->speed = 90;
    acw->direction = Direction::anticlockwise;
    cw->gameObject().setActive(true);
    acw->gameObject().setActive(true);
    // The sign is settled on activation, before any frame has run.
    EXPECT_EQ(cw->directionmodifier, 1);
    EXPECT_EQ(acw->directionmodifier, -1);
    run(0.5f);
    EXPECT_NEAR(cw->transform().localEulerAngles().z, 45.0f, 1e-2f);
    // Half a second at 90 degrees per second is 45 degrees; the opposite turn of -45 reads back as
    // 315, since angles are reported from 0 to 360.
    EXPECT_NEAR(acw->transform().localEulerAngles().z, 315.0f, 1e-2f);
    EXPECT_NEAR(acw->transform().localEulerAngles().x, 0.0f, 1e-2f);
}

}  // namespace
}  // namespace vantage::game
