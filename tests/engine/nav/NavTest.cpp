/*
 * Drives navigation agents over a mesh built from colliders, and checks the mesh queries
 * themselves. The fixture supplies walkable ground with a wall across it; a test builds the mesh,
 * places an agent, gives it a destination and runs engine frames, then reads position, velocity
 * and remaining distance. Other tests cover bad geometry, a scene with nothing to walk on, and
 * nearest points on flat and sloping ground. The mesh is a global reached through NavMesh::get(),
 * so it has to be built after the scene objects exist.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"

namespace vantage::test {
namespace {

class NavTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        GameObject* ground = GameObject::create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {20, 1, 20};
        ground->addComponent<NavWalkable>();
        // A wall across the middle with ways round at both ends.
        GameObject* wall = GameObject::create("Wall");
        // Covers x from -6 to 6 and z from -0.25 to 0.25, with its foot on the ground at y = 0.
        // The ground reaches 10 on each side, which leaves 4 m to pass.
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<BoxCollider>()->size = {12, 2, 0.5f};
    }
    NavAgent* agentAt(Vec3 p) {
        GameObject* g = GameObject::create("Walker");
        g->transform().setPosition(p);
        auto* a = g->addComponent<NavAgent>();
        a->speed = 4;
        return a;
    }
};

TEST_F(NavTest, AgentWalksRoundTheWallToItsDestination) {
    ASSERT_TRUE(NavMesh::get().build());
    NavAgent* agent = agentAt({0, 0, -5});
    ASSERT_TRUE(agent->setDestination({0, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(agent->corners().size(), 2u);
    float remaining = agent->remainingDistance();
    EXPECT_GT(remaining, 14.0f);  // straight through would be 10

    float widest = 0;
    // Gives the agent at most 400 frames, and stops as soon as it drops its path on arrival. An
    // agent that got stuck would fail the shrinking-distance check and then the hasPath check
    // below.
    for (int i = 0; i < 40 && agent->hasPath(); ++i) {
        engine.runFrames(10);
        const Vec3 p = agent->transform().position();
        widest = std::max(widest, std::abs(p.x));
        // The limits are the wall's own footprint. Positions are only sampled every ten frames, so
        // the width check after the loop adds proof that the agent went out past the wall's end.
        EXPECT_FALSE(std::abs(p.x) < 6.0f && std::abs(p.z) < 0.25f) << "walked through the wall";
        EXPECT_LT(agent->remainingDistance(), remaining);
        remaining = agent->remainingDistance();
    }
    EXPECT_FALSE(agent->hasPath());
    EXPECT_GT(widest, 6.0f);
    const Vec3 end = agent->transform().position();
    EXPECT_NEAR(end.x, 0, 0.2f);
    EXPECT_NEAR(end.z, 5, 0.2f);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
}

TEST_F(NavTest, DisabledOrStoppedAgentStandsStill) {
    NavMesh::get().build();
    NavAgent* agent = agentAt({-5, 0, -5});
    agent->setDestination({5, 0, -5});
    // Disabling comes after the destination is set. The agent must keep that goal, since it is not
    // given again before it walks on below.
    agent->setEnabled(false);
    engine.runFrames(30);
    EXPECT_EQ(agent->transform().position(), Vec3(-5, 0, -5));

    agent->setEnabled(true);
    engine.runFrames(30);
    const Vec3 moved = agent->transform().position();
    EXPECT_GT(moved.x, -4.5f);  // accelerating from rest
    EXPECT_GT(glm::length(agent->velocity()), 1.0f);
    agent->setStopped(true);
    engine.runFrames(30);
    // An exact comparison: stopping takes effect at once, with no gliding to a halt, and the
    // velocity reads zero too.
    EXPECT_EQ(agent->transform().position(), moved);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
    NavMesh::get().build();
    NavAgent* agent = agentAt({-5, 0, -5});
    agent->stoppingDistance = 1.0f;
    agent->setDestination({5, 0, -5});
    engine.runFrames(300);
    // The goal is at x = 5, so a stopping distance of 1 ends the walk near x = 4. The remaining
    // distance then stays near 1 instead of dropping to 0.
    EXPECT_NEAR(agent->transform().position().x, 4.0f, 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.1f);
}

TEST_F(NavTest, BadGeometryIsRefusedWithALogLine) {
    Log::setCapture(true);
    NavMesh& nav = NavMesh::get();
    // One triangle over two vertices: only indices 0 and 1 exist, so index 5 points past the end.
    EXPECT_FALSE(nav.buildFromGeometry({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5}, {}));
    EXPECT_FALSE(nav.ready());
    EXPECT_NE(Log::takeCaptured().find("out of range"), std::string::npos);
    // Without a mesh an agent heads straight for its goal.
    NavAgent* agent = agentAt({0, 0, -5});
    // Returns false because there is no mesh to plan on, yet the goal is kept and the agent covers
    // the 3 m in a straight line.
    EXPECT_FALSE(agent->setDestination({0, 0, -2}));
    engine.runFrames(120);
    EXPECT_NEAR(agent->transform().position().z, -2.0f, 0.05f);
    // This fixture has no TearDown, so the capture has to be ended here or it would run on into
    // later tests.
    Log::setCapture(false);
}

// A menu has nothing to walk on: no mesh, and no error in the log.
TEST(NavMenuTest, SceneWithoutWalkableGroundHasNoMeshAndNoError) {
    Engine engine;
    GameObject::create("Button")->transform().setPosition({0, 1, 0});
    Log::setCapture(true);
    NavMesh& nav = NavMesh::get();
    EXPECT_FALSE(nav.build());
    EXPECT_FALSE(nav.ready());
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("no walkable geometry"), std::string::npos) << log;
}

// Nearest points come from our own polygon maths (the same bits on every
// target): on the surface under a point, on the boundary beside the mesh.
TEST_F(NavTest, NearestPointLiesOnTheSurfaceUnderOrBesideThePoint) {
    GameObject* ramp = GameObject::create("Ramp");
    // Tilted by 20 degrees, the 8 m long slab has its low end about 1.4 m below its centre. It
    // thus dips under the ground and meets it without a step.
    ramp->transform().setPosition({6, 1, 6});
    ramp->transform().setRotation(quatFromEuler({-20, 0, 0}));  // rises towards +z
    ramp->addComponent<BoxCollider>()->size = {4, 0.2f, 8};
    ramp->addComponent<NavWalkable>();
    ASSERT_TRUE(NavMesh::get().build());
    struct Case {
        const char* where;
        Vec3 query;
        Vec3 want;
        float tolerance;
    };
    // The top face lies 0.1 m from the centre along the slab's normal. Measured straight up that
    // is 0.1 / cos 20° = 0.106, so the surface above the centre is at y = 1.106.
    const float rampTop = 1.0f + 0.1f / std::cos(20.0f * kDeg2Rad);
    // A tolerance of 0 demands exactly the query's x and z. The point off the edge gets 0.3
    // because the mesh ends short of the ground's rim at x = -10; anything from -9.55 to -8.95
    // passes.
    const Case cases[] = {
        {"flat ground, from above", {-3, 1.5f, -6}, {-3, 0, -6}, 0.0f},
        {"flat ground, from below", {-7, -0.6f, 4}, {-7, 0, 4}, 0.0f},
        {"off the edge", {-11.5f, 0, -2}, {-9.25f, 0, -2}, 0.3f},
        {"middle of the ramp", {6, 3, 6}, {6, rampTop, 6}, 0.0f},
    };
    for (const Case& c : cases) {
        const auto p = NavMesh::get().nearestPoint(c.query);
        ASSERT_TRUE(p.has_value()) << c.where;
        // Straight under or over: the same x and z; the mesh floats up to a
        // cell height (0.2 m) above what it was baked from.
        EXPECT_NEAR(p->x, c.want.x, c.tolerance) << c.where;
        EXPECT_NEAR(p->z, c.want.z, c.tolerance) << c.where;
        EXPECT_GE(p->y, c.want.y - 0.05f) << c.where;
        EXPECT_LE(p->y, c.want.y + 0.25f) << c.where;
    }
    EXPECT_FALSE(NavMesh::get().nearestPoint({0, 30, 0}).has_value()) << "beyond the search box";
}

}  // namespace
}  // namespace vantage::test
