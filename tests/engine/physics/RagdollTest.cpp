#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

namespace vantage::test {
namespace {

GameObject* bone(const char* name, Transform& parent, Vec3 local, float height, Rigidbody* joinTo,
                 bool hinge) {
    GameObject* g = GameObject::create(name, &parent);
    g->transform().setLocalPosition(local);
    auto* c = g->addComponent<CapsuleCollider>();
    c->radius = 0.12f;
    c->height = height;
    c->center = {0, -height / 2, 0};  // hangs below its joint
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = 5;
    if (joinTo) {
        if (hinge) {
            auto* j = g->addComponent<HingeJoint>();
            j->connectedBody = joinTo;
            j->minAngle = -120;
            j->maxAngle = 0;
        } else {
            g->addComponent<ConeTwistJoint>()->connectedBody = joinTo;
        }
    }
    return g;
}

// A standing figure about 1.8 m tall: pelvis box, chest, head, two legs of two parts.
GameObject* figure(Vec3 at) {
    GameObject* root = GameObject::create("Figure");
    root->transform().setPosition(at);
    GameObject* pelvis = GameObject::create("Pelvis", &root->transform());
    pelvis->transform().setLocalPosition({0, 1.0f, 0});
    pelvis->addComponent<BoxCollider>()->size = {0.35f, 0.25f, 0.2f};
    auto* prb = pelvis->addComponent<Rigidbody>();
    prb->mass = 10;
    GameObject* chest = GameObject::create("Chest", &pelvis->transform());
    chest->transform().setLocalPosition({0, 0.15f, 0});
    auto* cc = chest->addComponent<BoxCollider>();
    cc->size = {0.4f, 0.45f, 0.22f};
    cc->center = {0, 0.25f, 0};
    auto* crb = chest->addComponent<Rigidbody>();
    crb->mass = 12;
    chest->addComponent<ConeTwistJoint>()->connectedBody = prb;
    GameObject* head = GameObject::create("Head", &chest->transform());
    head->transform().setLocalPosition({0, 0.55f, 0});
    auto* hc = head->addComponent<BoxCollider>();
    hc->size = Vec3(0.2f);
    hc->center = {0, 0.12f, 0};
    head->addComponent<Rigidbody>()->mass = 4;
    head->addComponent<ConeTwistJoint>()->connectedBody = crb;
    for (float side : {-0.1f, 0.1f}) {
        GameObject* thigh =
            bone("Thigh", pelvis->transform(), {side, -0.14f, 0}, 0.42f, prb, false);
        bone("Shin", thigh->transform(), {0, -0.44f, 0}, 0.42f, thigh->getComponent<Rigidbody>(),
             true);
    }
    root->addComponent<Ragdoll>();
    return root;
}

class RagdollTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        GameObject* floor = GameObject::create("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->size = {40, 1, 40};
    }
};

TEST_F(RagdollTest, FollowsTheBonesUntilSwitchedOnThenFallsToRest) {
    GameObject* root = figure({0, 0, 0});
    auto* ragdoll = root->getComponent<Ragdoll>();
    engine.runFrames(10, Time::fixedDeltaTime());
    ASSERT_EQ(ragdoll->bodies().size(), 7u);
    for (const auto& rb : ragdoll->bodies())
        EXPECT_TRUE(rb->isKinematic());
    Transform* head = root->transform().find("Pelvis/Chest/Head");
    ASSERT_TRUE(head);
    const float standing = head->position().y;
    EXPECT_NEAR(standing, 1.7f, 0.01f);  // held up by the animation, not the simulation

    // The animation moves the root; the kinematic bones go with it.
    root->transform().setPosition({2, 0, 0});
    engine.runFrames(2, Time::fixedDeltaTime());
    auto hit = PhysicsWorld::get().raycast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &head->gameObject());

    ragdoll->setRagdoll(true);
    // A nudge so it topples instead of balancing.
    root->transform()
        .find("Pelvis/Chest")
        ->gameObject()
        .getComponent<Rigidbody>()
        ->addForce({0, 0, 200}, ForceMode::Impulse);
    engine.runFrames(250, Time::fixedDeltaTime());  // 5 s
    EXPECT_LT(head->position().y, 0.6f);
    for (const auto& rb : ragdoll->bodies()) {
        EXPECT_FALSE(rb->isKinematic());
        const Vec3 p = rb->transform().position();
        EXPECT_GT(p.y, -0.05f) << rb->gameObject().name();  // on the floor, not through it
        EXPECT_LT(glm::length(rb->velocity()), 0.3f) << rb->gameObject().name();
    }

    ragdoll->setRagdoll(false);
    const Vec3 lying = head->position();
    engine.runFrames(50, Time::fixedDeltaTime());
    EXPECT_LT(glm::distance(head->position(), lying), 1e-4f);
}

}  // namespace
}  // namespace vantage::test
