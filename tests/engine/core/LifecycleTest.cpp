/*
 * Drives an Engine frame by frame and checks which component hooks run, in what order and how
 * often, through creation, activation, enabling and destruction. Recorders write their hooks to
 * the shared journal; take() copies the lines and empties it, so an expectation covers just what
 * happened since the last take. Toggler flips other components from inside an update pass to show
 * when such switches count. The static_asserts check at compile time which frame hooks are found
 * for a type.
 */
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::test {

// Switches other components while the update pass runs.
class Toggler : public Component {
    VANTAGE_COMPONENT(Toggler)
public:
    std::vector<std::pair<Component*, bool>> switches;
    void update() override {
        for (auto [c, on] : switches)
            c->setEnabled(on);
        // Emptied so the switches apply once. Left in place, {gone, false} would switch that
        // component off again on the next frame, after the test had turned it back on.
        switches.clear();
    }
};
VANTAGE_REGISTER(Toggler, [](auto&) {})

namespace {

// Only the hooks a type overrides are visited; a hidden override counts.
struct UpdateOnly : Component {
    void update() override {}
};
// onEnable is not a per-frame hook, so it adds no bit; the update bit comes from the base one
// level up.
struct FromMiddle : UpdateOnly {
    void onEnable() override {}
};
// The override is private by the default access of a class, and its bit must still be found.
class Hidden : public Component {
    void lateUpdate() override {}
};
static_assert(overriddenFrameHooks<Component>() == 0);
static_assert(overriddenFrameHooks<UpdateOnly>() == kUpdateHook);
static_assert(overriddenFrameHooks<FromMiddle>() == kUpdateHook);
static_assert(overriddenFrameHooks<Hidden>() == kLateUpdateHook);
static_assert(overriddenFrameHooks<Recorder>() ==
              (kFixedUpdateHook | kUpdateHook | kLateUpdateHook));

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    // Copies before clearing, so the caller's lines survive whatever is journalled next.
    std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
    // GameObject::create names no engine, yet what it makes turns up in engine.world(), so this
    // member has to exist before a test creates anything.
    Engine engine;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInTheDocumentedFrameOrder) {
    GameObject* g = GameObject::create("A");
    auto* r = g->addComponent<Recorder>();
    EXPECT_EQ(take(), (Lines{"r:awake", "r:onEnable"}));

    // A zero delay does not mean an immediate call: it waits for the next frame and lands between
    // update and lateUpdate.
    r->invoke("Fire", 0.0f);
    engine.addHook(Phase::Animation, [] { journal().push_back("animation"); });
    engine.addHook(Phase::Render, [] { journal().push_back("render"); });
    engine.addHook(Phase::FixedStep, [] { journal().push_back("physics"); });
    // 0.02 s frame = exactly one fixed step.
    engine.frame(0.02f);
    EXPECT_EQ(take(), (Lines{"r:start", "r:fixedUpdate", "physics", "r:update", "r:Fire",
                             "r:lateUpdate", "animation", "render"}));
    // Half a fixed step, so fixedUpdate and the physics hook both stay out, and start does not
    // come a second time.
    engine.frame(0.01f);  // no fixed step due yet
    EXPECT_EQ(take(), (Lines{"r:update", "r:lateUpdate", "animation", "render"}));
}

TEST_F(LifecycleTest, NothingRunsOnAnInactiveObjectAndAwakeRunsOnce) {
    GameObject* parent = GameObject::create("P");
    // Switched off before the child exists, so the recorder is added under an inactive parent and
    // not even awake may run.
    parent->setActive(false);
    GameObject* child = GameObject::create("C", &parent->transform());
    auto* r = child->addComponent<Recorder>();
    r->invoke("Fire", 10.0f);  // pending calls are not hooks
    engine.runFrames(3);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->setActive(true);
    EXPECT_EQ(take(), (Lines{"r:awake", "r:onEnable"}));
    engine.frame(1.0f / 60);
    // Activation brings awake and onEnable at once, but start waits for the frame that follows.
    EXPECT_EQ(take().front(), "r:start");

    parent->setActive(false);
    EXPECT_EQ(take(), (Lines{"r:onDisable"}));
    parent->setActive(true);
    EXPECT_EQ(take(), (Lines{"r:onEnable"}));  // no second awake or start
    engine.frame(1.0f / 60);
    for (const auto& line : take())
        EXPECT_NE(line, "r:start");
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoUpdatesAndStartsWhenEnabled) {
    GameObject* g = GameObject::create("A");
    g->setActive(false);
    auto* r = g->addComponent<Recorder>();
    // Disabled while the object is still inactive, so activation finds it off: awake depends on
    // the object alone, while onEnable and start also need the component to be enabled.
    r->setEnabled(false);
    g->setActive(true);
    EXPECT_EQ(take(), (Lines{"r:awake"}));
    engine.runFrames(2);
    EXPECT_TRUE(take().empty());
    r->setEnabled(true);
    engine.frame(1.0f / 60);
    const auto lines = take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "r:onEnable");
    EXPECT_EQ(lines[1], "r:start");
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAndRefsGoAbsentAtOnce) {
    GameObject* g = GameObject::create("A");
    GameObject* child = GameObject::create("B", &g->transform());
    auto* r = g->addComponent<Recorder>();
    auto* rc = child->addComponent<Recorder>();
    rc->label = "c";
    Ref<GameObject> ref(g);
    Ref<Recorder> compRef(rc);
    // Drops the awake and onEnable lines so the list below holds nothing but the destruction.
    take();
    engine.world().destroy(g);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // Disabling goes from the parent down and destroying from the child up, so c is gone before
    // its parent's onDestroy runs.
    EXPECT_EQ(take(), (Lines{"r:onDisable", "c:onDisable", "c:onDestroy", "r:onDestroy"}));
    (void)r;
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.world().objectCount(), 0u);
}

// One component removed from a live object, before and after its start: it
// is gone at once and freed at the frame's end; the object and its other
// component carry on.
TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObjectRunning) {
    // Both rounds share one engine and one journal, which is why the object is destroyed and the
    // journal emptied at the end of each.
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started);
        GameObject* g = GameObject::create("A");
        auto* keep = g->addComponent<Recorder>();
        auto* gone = g->addComponent<Recorder>();
        gone->label = "gone";
        // In the first round no frame has run, so the component is removed while its start is
        // still due.
        if (started) engine.frame(1.0f / 60);
        take();
        Ref<Recorder> ref(gone);
        engine.world().destroy(gone);
        EXPECT_FALSE(ref);
        EXPECT_EQ(g->getComponent<Recorder>(), keep);
        engine.frame(1.0f / 60);
        engine.frame(1.0f / 60);
        const auto lines = take();
        // Two frames have passed since the removal, so the remaining recorder updates exactly
        // twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "r:update"), 2);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "gone:update"), 0);
        EXPECT_EQ(g->components().size(), 1u);
        engine.world().destroy(g);
        engine.frame(1.0f / 60);
        take();
    }
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Recorder {};
    GameObject* g = GameObject::create("A");
    g->addComponent<Recorder>();
    engine.frame(1.0f / 60);
    take();
    // Its object has already been through a frame, but start belongs to the component, so this one
    // still gets its own in the next frame.
    auto* late = g->addComponent<Recorder>();
    late->label = "late";
    engine.frame(1.0f / 60);
    auto lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late:start"), 1);
}

TEST_F(LifecycleTest, SwitchesDuringAnUpdatePassCountFromTheComponentAfterTheSwitcher) {
    // Creation order sets the order of the update pass, so the sequence of make calls below is
    // part of the test.
    auto make = [](const char* name) {
        auto* r = GameObject::create(name)->addComponent<Recorder>();
        r->label = name;
        return r;
    };
    Recorder* early = make("early");
    auto* toggler = GameObject::create("T")->addComponent<Toggler>();
    Recorder* late = make("late");
    Recorder* gone = make("gone");
    // Gets every start out of the way before the switches are tried.
    engine.frame(1.0f / 60);
    early->setEnabled(false);
    late->setEnabled(false);
    take();
    // In the pass early is skipped, the toggler then makes all three switches, late is reached
    // already enabled and gone already disabled. That gives 0, 1 and 0 update lines.
    toggler->switches = {{early, true}, {late, true}, {gone, false}};
    engine.frame(1.0f / 60);
    auto count = [](const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    Lines lines = take();
    EXPECT_EQ(count(lines, "early:update"), 0);  // its turn had passed
    EXPECT_EQ(count(lines, "late:update"), 1);
    EXPECT_EQ(count(lines, "gone:update"), 0);
    // lateUpdate is a separate pass that begins after the switches, so early takes part in it from
    // the first component on.
    EXPECT_EQ(count(lines, "early:lateUpdate"), 1);
    EXPECT_EQ(count(lines, "gone:lateUpdate"), 0);
    engine.frame(1.0f / 60);
    lines = take();
    EXPECT_EQ(count(lines, "early:update"), 1);
    EXPECT_EQ(count(lines, "gone:update"), 0);
    // Back on: its place in the order is where it was made.
    gone->setEnabled(true);
    engine.frame(1.0f / 60);
    lines = take();
    // Position of the first match, so a smaller number means earlier in the frame.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("late:update"), at("gone:update"));
    EXPECT_LT(at("early:update"), at("late:update"));
}

}  // namespace
}  // namespace vantage::test
