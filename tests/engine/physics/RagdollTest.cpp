#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

namespace vantage::test {

// Counts the trigger enters of its zone and where the figure's root was at the first.
class ZoneCount : public Component {
    VANTAGE_COMPONENT(ZoneCount)
public:
    Transform* watched = nullptr;
    int enters = 0, exits = 0;
    float firstAt = 0;
    void onTriggerEnter(Collider&) override {
        if (enters++ == 0 && watched) firstAt = watched->position().x;
    }
    void onTriggerExit(Collider&) override { ++exits; }
};
VANTAGE_REGISTER(ZoneCount, [](auto&) {})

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

// A crane of five bones 0.8 m long, each on the end of the one before; it
// starts folded, so the box it stands in at first is small.
GameObject* crane(Vec3 at) {
    GameObject* root = GameObject::create("Crane");
    root->transform().setPosition(at);
    Transform* parent = &root->transform();
    Rigidbody* last = nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = GameObject::create("Arm", parent);
        g->transform().setLocalPosition(i == 0 ? Vec3(0, 1, 0) : Vec3(0, 0.8f, 0));
        g->transform().setLocalRotation(glm::angleAxis(i == 0 ? 0.0f : 3.0f, Vec3(0, 0, 1)));
        auto* box = g->addComponent<BoxCollider>();
        box->size = {0.2f, 0.7f, 0.2f};
        box->center = {0, 0.4f, 0};
        auto* rb = g->addComponent<Rigidbody>();
        if (last) g->addComponent<ConeTwistJoint>()->connectedBody = last;
        last = rb;
        parent = &g->transform();
    }
    root->addComponent<Ragdoll>();
    return root;
}

// The crane's bones from its base out.
std::vector<Transform*> arms(GameObject* crane) {
    std::vector<Transform*> out;
    for (Transform* t = crane->transform().child(0); t; t = t->child(0))
        out.push_back(t);
    return out;
}

class RagdollTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        GameObject* floor = GameObject::create("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->size = {40, 1, 40};
    }
    // Objects in Bullet's world (its broadphase entries).
    static int entries() { return PhysicsWorld::get().dynamicsWorld().getNumCollisionObjects(); }
    // A ray across each collider's middle strikes that collider and its body.
    static void expectEachBoneStruck(GameObject* root, const std::string& when) {
        for (Rigidbody* rb : root->getComponentsInChildren<Rigidbody>())
            for (Collider* c : rb->colliders()) {
                Vec3 middle;
                Quat turn;
                c->shapePose(middle, turn);
                const auto hit = PhysicsWorld::get().raycast(middle - Vec3(0, 0, 5), {0, 0, 1});
                const std::string what = when + ": " + c->gameObject().name();
                ASSERT_TRUE(hit) << what;
                EXPECT_EQ(hit->collider, c) << what;
                EXPECT_EQ(hit->rigidbody, rb) << what;
                EXPECT_LT(hit->distance, 5.0f) << what;
            }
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

// Living bones are not simulated and keep loose boxes of their own: rays,
// trigger zones and resting bodies must still meet them exactly where they are.
TEST_F(RagdollTest, LivingBonesMeetRaysZonesAndRestingBodiesWhereTheyAre) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = figure({0, 0, 0});
    engine.runFrames(2, dt);
    Transform* head = root->transform().find("Pelvis/Chest/Head");
    ASSERT_TRUE(head);
    auto headAt = [&](float x) {
        const auto hit = PhysicsWorld::get().raycast({x, 5, 0}, {0, -1, 0});
        return hit && hit->gameObject == &head->gameObject();
    };
    float was = 0;
    // Steps inside a bone's loose box, past it, a jump and a step back.
    for (float to : {0.05f, 0.3f, 1.1f, 10.0f, 9.7f}) {
        root->transform().setPosition({to, 0, 0});
        engine.runFrames(1, dt);
        EXPECT_TRUE(headAt(to)) << "moved to " << to;
        // The head is 0.2 m wide.
        if (std::abs(to - was) > 0.15f) {
            EXPECT_FALSE(headAt(was)) << "moved to " << to << ", not still at " << was;
        }
        was = to;
    }

    // A zone 1 m wide at x = 14, walked through: each of the 7 bones enters and
    // leaves once, the first only on touching it (the thighs reach 0.22 m aside).
    GameObject* zone = GameObject::create("Zone");
    zone->transform().setPosition({14, 1.5f, 0});
    auto* box = zone->addComponent<BoxCollider>();
    box->size = {1, 3, 1};
    box->isTrigger = true;
    auto* count = zone->addComponent<ZoneCount>();
    count->watched = &root->transform();
    for (float x = 12; x < 16; x += 0.05f) {
        root->transform().setPosition({x, 0, 0});
        engine.runFrames(1, dt);
    }
    EXPECT_EQ(count->enters, 7);
    EXPECT_EQ(count->exits, 7);
    EXPECT_NEAR(count->firstAt, 13.5f - 0.22f, 0.06f);

    // A crate gone to sleep on the floor is woken and pushed by a walking figure.
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition({-10, 0.25f, 0});
    crate->addComponent<BoxCollider>()->size = Vec3(0.5f);
    auto* crateBody = crate->addComponent<Rigidbody>();
    crateBody->mass = 1;
    engine.runFrames(200, dt);
    ASSERT_TRUE(crateBody->isSleeping());
    for (float x = -12; x < -9.5f; x += 0.05f) {
        root->transform().setPosition({x, 0, 0});
        engine.runFrames(1, dt);
    }
    EXPECT_GT(crate->transform().position().x, -9.7f) << "pushed along";
}

// A living figure stands in the world as one entry, its joints out of the
// solver; rays still name the bone they strike, before and after it moves,
// and a fall hands every bone and joint back to the simulation.
TEST_F(RagdollTest, LivingFigureIsOneWorldEntryWhoseRaysNameEachBone) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = figure({0, 0, 0});
    engine.runFrames(2, dt);
    auto& bullet = PhysicsWorld::get().dynamicsWorld();
    EXPECT_EQ(entries(), 2);  // the floor and the figure
    EXPECT_EQ(bullet.getNumConstraints(), 0);
    expectEachBoneStruck(root, "standing");
    root->transform().setPosition({3, 0, 0});
    root->transform().find("Pelvis/Chest")->setLocalRotation(glm::angleAxis(0.4f, Vec3(0, 0, 1)));
    engine.runFrames(1, dt);
    expectEachBoneStruck(root, "moved and bent");

    // A bone grown between steps is struck at its new size at once.
    auto* headBox =
        root->transform().find("Pelvis/Chest/Head")->gameObject().getComponent<BoxCollider>();
    Vec3 middle;
    Quat turn;
    headBox->shapePose(middle, turn);
    const Vec3 from = middle - Vec3(0, 0, 5);
    const float before = PhysicsWorld::get().raycast(from, {0, 0, 1})->distance;
    headBox->size = Vec3(0.6f);
    PhysicsWorld::get().syncTransforms();
    const auto grown = PhysicsWorld::get().raycast(from, {0, 0, 1});
    ASSERT_TRUE(grown);
    EXPECT_NEAR(before - grown->distance, 0.2f, 1e-3f);
    EXPECT_EQ(grown->collider, headBox);

    auto* ragdoll = root->getComponent<Ragdoll>();
    ragdoll->setRagdoll(true);
    engine.runFrames(1, dt);
    EXPECT_EQ(entries(), 8);
    EXPECT_EQ(bullet.getNumConstraints(), 6);
    ragdoll->setRagdoll(false);
    engine.runFrames(1, dt);
    EXPECT_EQ(entries(), 2);
    expectEachBoneStruck(root, "standing again");
}

// However a living figure comes apart, what is left stands where it is and
// what went is gone from the world.
TEST_F(RagdollTest, LivingFigureComesApartInAnyOrder) {
    const float dt = Time::fixedDeltaTime();
    struct Case {
        const char* what;
        std::function<void(GameObject*)> act;
        int entries;  // the floor included
        int bones;
    };
    auto find = [](GameObject* root, const char* path) {
        return &root->transform().find(path)->gameObject();
    };
    const Case cases[] = {
        {"a bone goes",
         [&](GameObject* r) { engine.world().destroy(find(r, "Pelvis/Chest/Head")); }, 2, 6},
        {"a bone's body goes",
         [&](GameObject* r) {
             engine.world().destroy(find(r, "Pelvis/Chest/Head")->getComponent<Rigidbody>());
         },
         2, 6},
        {"the ragdoll goes",
         [&](GameObject* r) { engine.world().destroy(r->getComponent<Ragdoll>()); }, 8, 7},
        {"the figure sleeps and wakes",
         [&](GameObject* r) {
             r->setActive(false);
             engine.runFrames(1, dt);
             EXPECT_EQ(entries(), 1) << "asleep";
             r->setActive(true);
         },
         2, 7},
        {"the figure goes", [&](GameObject* r) { engine.world().destroy(r); }, 1, 0},
    };
    for (const Case& c : cases) {
        GameObject* root = figure({0, 0, 0});
        engine.runFrames(2, dt);
        c.act(root);
        engine.runFrames(2, dt);
        EXPECT_EQ(entries(), c.entries) << c.what;
        if (c.bones > 0) {
            EXPECT_EQ(int(root->getComponentsInChildren<Rigidbody>().size()), c.bones) << c.what;
            expectEachBoneStruck(root, c.what);
            engine.world().destroy(root);
            engine.runFrames(1, dt);
        }
        EXPECT_EQ(entries(), 1) << c.what << ", then all gone";
    }
}

// Figures and joints that go before any step leave the others whole.
TEST_F(RagdollTest, FiguresAndJointsThatGoBeforeAStepLeaveTheOthersWhole) {
    GameObject* first = figure({-3, 0, 0});
    GameObject* gone = figure({0, 0, 0});
    GameObject* last = figure({3, 0, 0});
    engine.world().destroy(gone);
    engine.world().destroy(
        first->transform().find("Pelvis/Chest")->gameObject().getComponent<ConeTwistJoint>());
    engine.runFrames(2, Time::fixedDeltaTime());
    for (GameObject* g : {first, last}) {
        const std::vector<Joint*> joints = g->getComponentsInChildren<Joint>();
        EXPECT_EQ(joints.size(), g == first ? 5u : 6u);
        for (Joint* j : joints)
            EXPECT_TRUE(j->built()) << j->gameObject().name();
        g->getComponent<Ragdoll>()->setRagdoll(true);
        g->transform()
            .find("Pelvis/Chest")
            ->gameObject()
            .getComponent<Rigidbody>()
            ->addForce({0, 0, 200}, ForceMode::Impulse);
    }
    engine.runFrames(100, Time::fixedDeltaTime());
    // Shoved, the first's loose chest flies off; the last's stays on its pelvis.
    auto apart = [](GameObject* g) {
        return glm::distance(g->transform().find("Pelvis")->position(),
                             g->transform().find("Pelvis/Chest")->position());
    };
    EXPECT_GT(apart(first), 0.5f);
    EXPECT_LT(apart(last), 0.3f);
}

// A living figure's colliders are kept in step by the figure; every other
// collider by the world. Whatever changes the make-up, each follows its
// Transform: the figure's bones, a bone's collider turned trigger (now on
// its own), and a box whose place in the world's list a bone's collider held.
TEST_F(RagdollTest, EveryColliderFollowsItsTransformWhateverLeavesAFigure) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = figure({0, 0, 0});
    GameObject* box = GameObject::create("Box");
    box->transform().setPosition({0, 0.5f, 6});
    box->addComponent<BoxCollider>()->size = Vec3(0.4f);
    engine.runFrames(2, dt);
    auto find = [&](const char* path) { return &root->transform().find(path)->gameObject(); };
    engine.world().destroy(find("Pelvis/Chest/Head")->getComponent<BoxCollider>());
    auto* shin = find("Pelvis/Thigh/Shin")->getComponent<CapsuleCollider>();
    shin->isTrigger = true;
    engine.runFrames(1, dt);
    for (float x : {2.0f, 5.0f}) {
        root->transform().setPosition({x, 0, 0});
        box->transform().setPosition({x, 0.5f, 6});
        engine.runFrames(1, dt);
        const std::string at = "at x = " + std::to_string(x);
        expectEachBoneStruck(root, at);
        const auto boxHit = PhysicsWorld::get().raycast({x, 5, 6}, {0, -1, 0});
        ASSERT_TRUE(boxHit) << at;
        EXPECT_EQ(boxHit->gameObject, box) << at;
        Vec3 middle;
        Quat turn;
        shin->shapePose(middle, turn);
        const Vec3 from = middle - Vec3(0, 0, 5);
        const auto asTrigger =
            PhysicsWorld::get().raycast(from, {0, 0, 1}, 10.0f, kAllLayers, QueryTriggers::Collide);
        ASSERT_TRUE(asTrigger) << at;
        EXPECT_EQ(asTrigger->collider, shin) << at;
        const auto solid = PhysicsWorld::get().raycast(from, {0, 0, 1});
        EXPECT_TRUE(!solid || solid->collider != shin) << at;
    }
}

// A walking figure's bones move at its pace before each step, as what they
// meet sees them; a bone that falls keeps that pace as its last.
TEST_F(RagdollTest, LivingBonesMoveAtTheFiguresPace) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = figure({0, 0, 0});
    engine.runFrames(2, dt);
    for (int i = 1; i <= 5; ++i) {
        root->transform().setPosition({0.05f * float(i), 0, 0});
        engine.runFrames(1, dt);
    }
    const float pace = 0.05f / dt;
    for (Rigidbody* rb : root->getComponentsInChildren<Rigidbody>())
        EXPECT_NEAR(rb->velocityBeforeStep().x, pace, 0.01f) << rb->gameObject().name();
    Rigidbody* chest =
        root->transform().find("Pelvis/Chest")->gameObject().getComponent<Rigidbody>();
    chest->setKinematic(false);
    EXPECT_NEAR(chest->velocityBeforeStep().x, pace, 0.01f) << "just out of the figure";
}

// Bones posed by the animation, after the frame's steps, are struck where it
// put them once the next step has run.
TEST_F(RagdollTest, BonesPosedByTheAnimationAreStruckWhereItPutThem) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = figure({0, 0, 0});
    engine.runFrames(2, dt);
    Transform* chest = root->transform().find("Pelvis/Chest");
    Transform* thigh = root->transform().find("Pelvis/Thigh");
    int posed = 0;
    const Engine::HookId hook = engine.addHook(Phase::Animation, [&] {
        if (posed >= 4) return;
        ++posed;
        root->transform().setPosition({0.5f * float(posed), 0, 0});
        chest->setLocalRotation(glm::angleAxis(0.1f * float(posed), Vec3(0, 0, 1)));
        thigh->setLocalRotation(glm::angleAxis(-0.2f * float(posed), Vec3(1, 0, 0)));
    });
    engine.runFrames(6, dt);
    engine.removeHook(hook);
    EXPECT_EQ(posed, 4);
    expectEachBoneStruck(root, "posed");
}

// Bones posed by the animation are struck where it put them by a shot later
// in the same frame, however far they reach from where the figure stood,
// and even when a zone the figure stands in met its bones in that frame's step.
TEST_F(RagdollTest, BonesPosedByTheAnimationAreStruckThereInTheSameFrame) {
    const float dt = Time::fixedDeltaTime();
    GameObject* root = crane({0, 0, 0});
    GameObject* zone = GameObject::create("Zone");
    zone->transform().setPosition({0, 1, 0});
    auto* box = zone->addComponent<BoxCollider>();
    box->size = {1, 1, 1};
    box->isTrigger = true;
    auto* count = zone->addComponent<ZoneCount>();
    engine.runFrames(2, dt);
    ASSERT_GT(count->enters, 0);
    const std::vector<Transform*> bones = arms(root);
    ASSERT_EQ(bones.size(), 5u);
    struct Pose {
        const char* what;
        float bend;  // each bone on its parent, about Z
        float lean;  // the first one
        Vec3 at;
    };
    const Pose poses[] = {
        {"stretched up", 0.0f, 0.0f, {0, 0, 0}},
        {"stretched aside", 0.0f, 1.5708f, {0.05f, 0, 0}},
        {"curled", 1.0f, -1.5708f, {0.1f, 0, 0}},
        {"stretched down the other side", 0.0f, 2.6f, {0.15f, 0, 0}},
    };
    const Pose* now = nullptr;
    const Engine::HookId animate = engine.addHook(Phase::Animation, [&] {
        if (!now) return;
        root->transform().setPosition(now->at);
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i]->setLocalRotation(
                glm::angleAxis(i == 0 ? now->lean : now->bend, Vec3(0, 0, 1)));
    });
    int checked = 0;
    const Engine::HookId shoot = engine.addHook(Phase::Render, [&] {
        if (!now) return;
        ++checked;
        expectEachBoneStruck(root, now->what);
    });
    for (const Pose& p : poses) {
        now = &p;
        engine.runFrames(1, dt);
    }
    engine.removeHook(animate);
    engine.removeHook(shoot);
    EXPECT_EQ(checked, 4);
}

// The box a figure stands in follows what its bones can reach: a bone moved
// along its parent, a collider moved on its bone, a bone hung elsewhere in
// the figure, the figure scaled up; each is struck where it is at the next step.
TEST_F(RagdollTest, BonesMovedWithinTheirFigureAreStruckWhereTheyAre) {
    const float dt = Time::fixedDeltaTime();
    struct Case {
        const char* what;
        std::function<void(const std::vector<Transform*>&, GameObject*)> act;
    };
    const Case cases[] = {
        {"a bone pushed out",
         [](const std::vector<Transform*>& b, GameObject*) {
             b[3]->setLocalPosition({0, 4, 0});
         }},
        {"a bone placed in the world",
         [](const std::vector<Transform*>& b, GameObject*) {
             b[4]->setPosition({0, 0, 0});
         }},
        {"a collider moved on its bone",
         [](const std::vector<Transform*>& b, GameObject*) {
             b[4]->gameObject().getComponent<BoxCollider>()->center = {6, 0.4f, 0};
         }},
        {"a bone hung from the first",
         [](const std::vector<Transform*>& b, GameObject*) {
             b[4]->setParent(b[0], false);
             b[4]->setLocalPosition({2.5f, 0, 0});
         }},
        {"the figure scaled up", [](const std::vector<Transform*>&,
                                    GameObject* r) { r->transform().setLocalScale(Vec3(3.0f)); }},
    };
    for (const Case& c : cases) {
        GameObject* root = crane({0, 0, 0});
        const std::vector<Transform*> bones = arms(root);
        engine.runFrames(2, dt);
        for (Transform* t : bones)
            t->setLocalRotation(Quat(1, 0, 0, 0));
        engine.runFrames(1, dt);
        c.act(bones, root);
        engine.runFrames(1, dt);
        expectEachBoneStruck(root, c.what);
        engine.world().destroy(root);
        engine.runFrames(1, dt);
    }
}

}  // namespace
}  // namespace vantage::test
