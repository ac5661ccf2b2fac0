#include <gtest/gtest.h>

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
    for (int i = 0; i < 40 && agent->hasPath(); ++i) {
        engine.runFrames(10);
        const Vec3 p = agent->transform().position();
        widest = std::max(widest, std::abs(p.x));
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
    EXPECT_EQ(agent->transform().position(), moved);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
    NavMesh::get().build();
    NavAgent* agent = agentAt({-5, 0, -5});
    agent->stoppingDistance = 1.0f;
    agent->setDestination({5, 0, -5});
    engine.runFrames(300);
    EXPECT_NEAR(agent->transform().position().x, 4.0f, 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.1f);
}

TEST_F(NavTest, BadGeometryIsRefusedWithALogLine) {
    Log::setCapture(true);
    NavMesh& nav = NavMesh::get();
    EXPECT_FALSE(nav.buildFromGeometry({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5}, {}));
    EXPECT_FALSE(nav.ready());
    EXPECT_NE(Log::takeCaptured().find("out of range"), std::string::npos);
    // Without a mesh an agent heads straight for its goal.
    NavAgent* agent = agentAt({0, 0, -5});
    EXPECT_FALSE(agent->setDestination({0, 0, -2}));
    engine.runFrames(120);
    EXPECT_NEAR(agent->transform().position().z, -2.0f, 0.05f);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::test
