/*
 * Exercises the physics world through scene objects: ray queries, colliders that follow transforms
 * and parents, rigid bodies, joints, triggers, layers and the character controller. Most tests
 * place boxes and bodies, advance the engine by whole fixed steps, and compare positions,
 * velocities or ray hits with values worked out by hand. Two small components help from inside the
 * frame, one counting events and one moving objects between a query and the step. A separate test
 * casts a thousand rays into a generated field of boxes and compares the hits with a brute-force
 * slab test.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vantage::test {

// Counts the physics events its object receives.
class PhysicsProbe : public Component {
    VANTAGE_COMPONENT(PhysicsProbe)
public:
    int enters = 0, exits = 0, collisions = 0;
    // A copy, so a test can look at the latest collision after the step that reported it is over.
    Collision last;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
    }
};
VANTAGE_REGISTER(PhysicsProbe, [](auto&) {})

// Asks the world something in fixedUpdate, then moves its targets: the step
// that follows in the same frame must start from where they now are.
class MoveAfterQuery : public Component {
    VANTAGE_COMPONENT(MoveAfterQuery)
public:
    // World positions to apply in the next fixedUpdate. The list is emptied afterwards, so a move
    // happens once and later steps are free to carry the object on.
    std::vector<std::pair<Transform*, Vec3>> moves;
    void fixedUpdate() override {
        // The answer is thrown away. What counts is that the query comes before the moves, so
        // poses read for it are out of date when the step begins.
        PhysicsWorld::get().raycast({0, 50, 0}, {0, -1, 0});
        for (auto& [t, to] : moves)
            t->setPosition(to);
        moves.clear();
    }
};
VANTAGE_REGISTER(MoveAfterQuery, [](auto&) {})

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::get();

    GameObject* box(const char* name, Vec3 at, Vec3 size, int layer = 0,
                    Transform* parent = nullptr) {
        GameObject* g = GameObject::create(name, parent);
        // Set after parenting and in world space, so a box under a parent still ends up at the
        // given place.
        g->transform().setPosition(at);
        g->setLayer(layer);
        g->addComponent<BoxCollider>()->size = size;
        return g;
    }
    void steps(int n) {
        // Each frame lasts exactly one fixed step, so n frames advance the simulation by n steps;
        // 50 of them make one second at 0.02 s.
        for (int i = 0; i < n; ++i)
            engine.frame(Time::fixedDeltaTime());
    }
};

TEST_F(PhysicsTest, RayHonoursMasksAndReportsNearestHitAndItsBody) {
    box("Near", {0, 0, 5}, Vec3(1), 3);
    box("Far", {0, 0, 10}, Vec3(1), 4);
    GameObject* body = GameObject::create("Body");
    body->transform().setPosition({0, 0, 15});
    body->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* part = box("Part", {0, 0, 15}, Vec3(1), 7, &body->transform());
    // Nearest of all to the ray's start, so the queries below that expect Near also show that
    // triggers are ignored by default.
    GameObject* trigger = box("Zone", {0, 0, 2}, Vec3(1), 0);
    trigger->getComponent<BoxCollider>()->isTrigger = true;

    auto near = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(near);
    EXPECT_EQ(near->gameObject->name(), "Near");
    // The box is centred at z = 5 with a half size of 0.5, so its front face is at 4.5 and the
    // normal there points back at the ray's start.
    EXPECT_NEAR(near->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(near->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(near->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(near->rigidbody, nullptr);
    EXPECT_EQ(near->transform, &near->gameObject->transform());

    // Masks out only layer 3, so the ray passes through Near and finds the next box.
    auto far = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, ~layerBit(3));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->gameObject->name(), "Far");

    auto child = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(7));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->gameObject, part);
    // For a collider on a child object, the hit names the child as its game object but takes
    // rigidbody and transform from the body above it.
    EXPECT_EQ(child->rigidbody, body->getComponent<Rigidbody>());
    EXPECT_EQ(child->transform, &body->transform());
    EXPECT_EQ(child->collider->attachedRigidbody(), child->rigidbody);

    // Near's face is 4.5 away, just out of reach of a 4.0 ray.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers));  // too short
    auto zone = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Collide);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->gameObject, trigger);

    auto all = physics.raycastAll({0, 0, 0}, {0, 0, 1});
    // Near, Far and Part come back in order of distance; the trigger is left out here as well.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name(), "Near");
    EXPECT_EQ(all[1].gameObject->name(), "Far");
    EXPECT_EQ(all[2].gameObject, part);
}

// 500 boxes, turned about y, over a 200 m square, and 1,000 rays of 1,000 m.
struct BoxField {
    struct Box {
        Vec3 at, size;
        // Degrees about the y axis; each user converts it to radians.
        float yaw;
    };
    struct Ray {
        Vec3 from, dir;
    };
    std::vector<Box> boxes;
    std::vector<Ray> rays;
    BoxField() {
        // A fixed seed repeats the same field on every run, so a failing ray index can be looked
        // up again.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-100, 100), size(1, 8), unit(-1, 1), yaw(0, 90);
        for (int i = 0; i < 500; ++i) {
            const Vec3 s(size(rng), size(rng), size(rng));
            // A centre at half the height stands each box on y = 0. Heights run from 1 to 8 m, so
            // rays starting at 1.5 m pass over only the lowest ones.
            boxes.push_back({{pos(rng), s.y / 2, pos(rng)}, s, yaw(rng)});
        }
        // Scaling the vertical part by 0.1 keeps nearly all rays close to level, so they cross the
        // field instead of soon leaving it upwards or downwards.
        for (int i = 0; i < 1000; ++i)
            rays.push_back({{pos(rng), 1.5f, pos(rng)},
                            glm::normalize(Vec3(unit(rng), unit(rng) * 0.1f, unit(rng)))});
    }
    // Entry distance of `r` into box `b` by slabs in the box's frame; a ray
    // starting inside does not see the box.
    static std::optional<float> enter(const Ray& r, const Box& b, float reach) {
        const Quat inv = glm::inverse(Quat(glm::radians(Vec3(0, b.yaw, 0))));
        // Undoing the box's turn makes it axis-aligned about the origin. A rotation keeps lengths,
        // so distances found in this frame hold in the world too.
        const Vec3 o = inv * (r.from - b.at), d = inv * r.dir;
        float t0 = -1e30f, t1 = 1e30f;
        for (int k = 0; k < 3; ++k) {
            const float h = b.size[k] / 2;
            // A ray parallel to a slab would divide by almost zero. Outside the slab it can never
            // meet the box; inside, this axis sets no limit on the distance.
            if (std::abs(d[k]) < 1e-9f) {
                if (std::abs(o[k]) > h) return std::nullopt;
                continue;
            }
            // Distances to the slab's two planes. For a box of size 1 at z = 5 and a ray from the
            // origin along +z, o is -5 and d is 1, giving 4.5 and 5.5. A ray going the other way
            // gets them in reverse, hence the swap.
            float a = (-h - o[k]) / d[k], c = (h - o[k]) / d[k];
            if (a > c) std::swap(a, c);
            // The ray is inside the box only while it is inside all three slabs, so the latest
            // entry and the earliest exit count.
            t0 = std::max(t0, a);
            t1 = std::min(t1, c);
        }
        // An entry after the exit means the slabs are never shared. A negative entry means the ray
        // starts inside the box or has already passed it.
        if (t0 > t1 || t0 < 0 || t0 > reach) return std::nullopt;
        return t0;
    }
};

// Nearest box and distance per ray (-1 for none), with the boxes either made
// at their place or entering the world at the origin and moved there after.
std::vector<std::pair<int, float>> castOverField(const BoxField& field, bool movedIn) {
    // A fresh engine for each call, gone at return, so the placed and the moved field never share
    // a world.
    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::get();
    std::vector<GameObject*> made;
    for (const BoxField::Box& b : field.boxes) {
        GameObject* g = GameObject::create("Box");
        if (!movedIn)
            g->transform().setPositionAndRotation(b.at, Quat(glm::radians(Vec3(0, b.yaw, 0))));
        g->addComponent<BoxCollider>()->size = b.size;
        made.push_back(g);
    }
    // Brings the boxes into the physics world at their present pose. Without this call the moved
    // variant would enter at its final place and test nothing new.
    physics.syncTransforms();
    if (movedIn) {
        for (size_t i = 0; i < made.size(); ++i)
            made[i]->transform().setPositionAndRotation(
                field.boxes[i].at, Quat(glm::radians(Vec3(0, field.boxes[i].yaw, 0))));
        physics.syncTransforms();
    }
    std::vector<std::pair<int, float>> out;
    for (const BoxField::Ray& r : field.rays) {
        const auto hit = physics.raycast(r.from, r.dir, 1000.0f);
        int index = -1;
        // Boxes were created in field order, so the position in the list is also the index into
        // the field that the brute-force search uses. Without a hit the loop does not run and the
        // index stays -1.
        for (size_t i = 0; hit && i < made.size(); ++i)
            if (hit->gameObject == made[i]) index = int(i);
        out.push_back({index, hit ? hit->distance : -1.0f});
    }
    return out;
}

TEST(PhysicsRayTest, LongRaysFindEveryBoxWhereverItEnteredTheWorld) {
    const BoxField field;
    const auto placed = castOverField(field, false);
    const auto moved = castOverField(field, true);
    int hits = 0;
    for (size_t i = 0; i < field.rays.size(); ++i) {
        int nearest = -1;
        float best = 1e30f;
        // Tests every box against the ray with no search structure at all, 500,000 pairs over the
        // whole field, as an independent answer to compare with.
        for (size_t b = 0; b < field.boxes.size(); ++b)
            if (const auto t = BoxField::enter(field.rays[i], field.boxes[b], 1000.0f);
                t && *t < best) {
                best = *t;
                nearest = int(b);
            }
        hits += nearest >= 0;
        for (const auto& [name, got] :
             {std::pair{"placed", placed[i]}, std::pair{"moved", moved[i]}}) {
            EXPECT_EQ(got.first, nearest) << name << " ray " << i;
            // Compares distances only when the box is right; a wrong box has already failed above,
            // and its distance would say nothing more.
            if (nearest >= 0 && got.first == nearest) {
                EXPECT_NEAR(got.second, best, 2e-3f) << name << " ray " << i;
            }
        }
    }
    EXPECT_GT(hits, 500);  // the field is dense enough to mean something
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndFieldChanges) {
    GameObject* g = box("Wall", {0, 0, 5}, Vec3(1));
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    g->transform().setPosition({10, 0, 5});
    physics.syncTransforms();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // The box is still centred at x = 10, but at 30 m wide it reaches from -5 to 25 and crosses
    // the ray at x = 0 again. The new size is picked up during the step.
    g->getComponent<BoxCollider>()->size = Vec3(30, 1, 1);
    steps(1);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    g->setActive(false);
    // Deactivating takes the collider out at once, with neither a sync nor a step in between.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));

    // Scale reaches a collider from any ancestor, and from a new parent.
    auto holderAt = [](const char* name, float depth) {
        GameObject* h = GameObject::create(name);
        h->transform().setPosition({0, 0, 20});
        h->transform().setLocalScale({1, 1, depth});
        return h;
    };
    GameObject* holder = holderAt("Holder", 1);
    GameObject* part = box("Part", {0, 0, 20}, Vec3(1), 0, &holder->transform());
    // Distance to the front face, or -1 on a miss. It syncs first, so each change of scale or
    // parent is seen without running a step.
    auto nearFace = [&] {
        physics.syncTransforms();
        const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(nearFace(), 19.5f, 1e-4f);
    holder->transform().setLocalScale({1, 1, 10});
    // The parent's scale of 10 stretches the 1 m box to 10 m, so its front moves from 19.5 to 20 -
    // 5 = 15.
    EXPECT_NEAR(nearFace(), 15.0f, 1e-4f);
    // Passing false keeps the local pose. Both holders stand at z = 20, so the part stays centred
    // there while its depth becomes 4 m: 20 - 2 = 18.
    part->transform().setParent(&holderAt("Other", 4)->transform(), false);
    EXPECT_NEAR(nearFace(), 18.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovesAfterAQueryReachTheStepOfTheSameFrame) {
    GameObject* post = box("Post", {0, 0, 0}, Vec3(1));
    post->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* zone = box("Zone", {10, 0, 0}, Vec3(2));
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* probe = zone->addComponent<PhysicsProbe>();
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition({-10, 0, 0});
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>()->useGravity = false;
    auto* mover = GameObject::create("Mover")->addComponent<MoveAfterQuery>();
    // Lets every object enter the world at its first place while the list of moves is still empty.
    steps(1);
    mover->moves = {{&zone->transform(), {0, 0, 0}}, {&ball->transform(), {0, 0, 20}}};
    // Within this one frame the mover casts its ray, then shifts the zone and the ball, and only
    // then does the step run.
    steps(1);
    EXPECT_EQ(probe->enters, 1) << "the zone was put over the post before the step";
    // The ball has no gravity and no velocity, so the step must leave it where it was put. A step
    // starting from the old pose would write x = -10 back.
    EXPECT_NEAR(ball->transform().position().z, 20.0f, 1e-4f) << "the step began at the new pose";
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
}

// Moves made once a frame's steps are done (the walk, the animation) are no
// longer listed; a step later in the same frame still starts from them.
TEST_F(PhysicsTest, MovesAfterTheFramesStepsReachALaterStepOfTheSameFrame) {
    GameObject* post = box("Post", {0, 0, 0}, Vec3(1));
    post->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* zone = box("Zone", {10, 0, 0}, Vec3(2));
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* probe = zone->addComponent<PhysicsProbe>();
    steps(1);
    zone->transform().setPosition({0, 0, 0});
    // Steps the world directly instead of running a frame, so nothing at the start of a frame can
    // pick up the zone's move.
    physics.step(Time::fixedDeltaTime());
    EXPECT_EQ(probe->enters, 1);
}

TEST_F(PhysicsTest, JointFollowsANewConnectedBody) {
    auto body = [&](const char* name, Vec3 at) {
        GameObject* g = box(name, at, Vec3(1));
        g->addComponent<Rigidbody>()->setKinematic(true);
        return g->getComponent<Rigidbody>();
    };
    Rigidbody* a = body("A", {0, 0, 0});
    Rigidbody* b = body("B", {1, 0, 0});
    Rigidbody* c = body("C", {-1, 0, 0});
    auto* joint = a->gameObject().addComponent<HingeJoint>();
    // A plain field with no setter call; the joint notices the new value when the next step runs.
    joint->connectedBody = b;
    steps(1);
    ASSERT_TRUE(joint->built());
    EXPECT_EQ(b->joints().size(), 1u);
    joint->connectedBody = c;
    steps(1);
    EXPECT_TRUE(joint->built());
    // Changing the partner must also take the joint off the old body's list, or that body would
    // still count a joint it no longer has.
    EXPECT_TRUE(b->joints().empty());
    EXPECT_EQ(c->joints().size(), 1u);
    // The connectedBody field still names this body while it is disabled, which lets the joint be
    // built again once it returns.
    c->setEnabled(false);
    steps(1);
    EXPECT_FALSE(joint->built()) << "its body left";
    c->setEnabled(true);
    steps(1);
    EXPECT_TRUE(joint->built()) << "and came back";
}

TEST_F(PhysicsTest, CollidersFindTheirBodyThroughEnablesAndReparenting) {
    GameObject* holder = GameObject::create("Holder");
    holder->transform().setPosition({0, 0, 10});
    GameObject* part = box("Part", {0, 0, 10}, Vec3(1), 0, &holder->transform());
    auto* col = part->getComponent<BoxCollider>();
    // What a ray down the z axis sees: no hit, or the hit's body (null for none).
    auto seen = [&](QueryTriggers triggers = QueryTriggers::Ignore) {
        physics.syncTransforms();
        const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, triggers);
        return hit ? std::optional<Rigidbody*>(hit->rigidbody) : std::nullopt;
    };
    EXPECT_EQ(seen(), std::optional<Rigidbody*>(nullptr));
    auto* rb = holder->addComponent<Rigidbody>();
    rb->setKinematic(true);
    // The collider was there before the body; adding a body to the parent must attach colliders
    // already below it, without a step.
    EXPECT_EQ(col->attachedRigidbody(), rb);
    EXPECT_EQ(seen(), rb);
    col->setEnabled(false);
    EXPECT_EQ(seen(), std::nullopt);
    col->setEnabled(true);
    EXPECT_EQ(seen(), rb);
    rb->setEnabled(false);
    // With its body disabled the collider stays in the world and is still hit, but as one without
    // a body.
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_EQ(seen(), std::optional<Rigidbody*>(nullptr));
    rb->setEnabled(true);
    // Unparenting keeps the world pose, so the ray still meets the part and only the body in the
    // answer changes.
    part->transform().setParent(nullptr);
    EXPECT_EQ(seen(), std::optional<Rigidbody*>(nullptr));
    part->transform().setParent(&holder->transform());
    EXPECT_EQ(seen(), rb);
    // After disabling, enabling and changing parents the collider must be listed once, not once
    // for each time it was attached.
    EXPECT_EQ(rb->colliders().size(), 1u);
    col->isTrigger = true;  // a trigger keeps an object of its own, still attached
    EXPECT_EQ(seen(), std::nullopt);
    EXPECT_EQ(seen(QueryTriggers::Collide), rb);
    // The body's list leaves out triggers, although the ray above still reports the body for this
    // one.
    EXPECT_TRUE(rb->colliders().empty());
}

TEST_F(PhysicsTest, KinematicBodySwitchesToDynamicAndBack) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* g = GameObject::create("Crate");
    g->transform().setPosition({0, 5, 0});
    g->addComponent<BoxCollider>();
    auto* rb = g->addComponent<Rigidbody>();
    rb->setKinematic(true);
    steps(30);
    EXPECT_FLOAT_EQ(g->transform().position().y, 5.0f);

    rb->setKinematic(false);
    // Twenty steps last 0.4 s, in which free fall at 9.8 m/s² covers about 0.8 m, well past the
    // 0.5 m asked for below.
    steps(20);
    const float falling = g->transform().position().y;
    EXPECT_LT(falling, 4.5f);
    EXPECT_LT(rb->velocity().y, -1.0f);

    rb->setKinematic(true);
    steps(10);
    // Switching back freezes the crate where it was, dropping the speed it had gathered.
    EXPECT_FLOAT_EQ(g->transform().position().y, falling);
    g->transform().setPosition({3, 2, 0});  // a kinematic body follows its Transform
    steps(1);
    // Shows that the collider moved with the Transform: the ray from above meets the top face,
    // half a metre over the centre at y = 2.
    auto hit = physics.raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, g);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);

    rb->setKinematic(false);
    steps(150);
    EXPECT_NEAR(g->transform().position().y, 0.5f, 0.05f);  // at rest on the floor
}

TEST_F(PhysicsTest, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        float expectedAfterStep;
    };
    // mass 2, push 10 along x, one step of 0.02 s
    const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        GameObject* g = GameObject::create("Ball");
        g->addComponent<SphereCollider>();
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        // One step before the push, so the body is already in the simulation when the force
        // arrives.
        steps(1);
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedAfterStep, 1e-4f) << int(c.mode);
        steps(1);  // a force acts for one step only
        EXPECT_NEAR(rb->velocity().x, c.expectedAfterStep, 1e-4f) << int(c.mode);
        // Every ball is made at the origin, so the old one has to go or the next would overlap it
        // and be pushed aside.
        engine.world().destroy(g);
    }
    GameObject* g = GameObject::create("Spinner");
    g->transform().setEulerAngles({0, 90, 0});
    g->addComponent<SphereCollider>();
    auto* rb = g->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);  // own forward is world +x
    // Read without a step in between: a velocity change shows at once. The half-way turn of the
    // axes, local +z to world +x, applies to the torque below too.
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    rb->addRelativeTorque({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyCrossingATriggerEntersAndExitsOnce) {
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* zoneProbe = zone->addComponent<PhysicsProbe>();
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition({-5, 0, 0});
    // At 5 m/s from x = -5, the ball first touches the zone at x = -1.25 after 0.75 s and leaves
    // it at 1.25 after 1.25 s. The checks at 1 s and 2 s therefore fall well clear of both events.
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball->addComponent<Rigidbody>();
    rb->useGravity = false;
    auto* ballProbe = ball->addComponent<PhysicsProbe>();
    steps(1);
    rb->setVelocity({5, 0, 0});
    steps(50);  // 1 s: halfway through at x = 0
    EXPECT_EQ(zoneProbe->enters, 1);
    EXPECT_EQ(ballProbe->enters, 1);
    EXPECT_EQ(zoneProbe->exits, 0);
    steps(50);
    EXPECT_GT(ball->transform().position().x, 4.0f);
    EXPECT_EQ(zoneProbe->enters, 1);
    EXPECT_EQ(zoneProbe->exits, 1);
    EXPECT_EQ(ballProbe->exits, 1);
    EXPECT_EQ(ballProbe->collisions, 0);  // triggers do not collide
}

TEST_F(PhysicsTest, LandingReportsOneCollisionToEachSide) {
    GameObject* floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorProbe = floor->addComponent<PhysicsProbe>();
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition({0, 2, 0});
    ball->addComponent<SphereCollider>();
    auto* rb = ball->addComponent<Rigidbody>();
    auto* ballProbe = ball->addComponent<PhysicsProbe>();
    steps(150);
    // The ball goes on resting on the floor for the remaining steps, and that lasting contact must
    // not be counted as a new collision.
    EXPECT_EQ(ballProbe->collisions, 1);
    EXPECT_EQ(floorProbe->collisions, 1);
    EXPECT_EQ(ballProbe->last.gameObject, floor);
    // Each side is told about the other: the ball's event names the floor, the floor's event names
    // the ball's body.
    EXPECT_EQ(floorProbe->last.rigidbody, rb);
    EXPECT_LT(ballProbe->last.relativeVelocity.y, -3.0f);  // it was falling at ~4.4 m/s
    ASSERT_FALSE(ballProbe->last.contacts.empty());
    EXPECT_GT(ballProbe->last.contacts[0].normal.y, 0.9f);  // pointing at the receiver
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, LayerTableKeepsLayersApart) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 5);
    physics.setLayerCollision(5, 6, false);
    GameObject* ghost = GameObject::create("Ghost");
    ghost->setLayer(6);
    ghost->transform().setPosition({0, 1, 0});
    ghost->addComponent<SphereCollider>();
    ghost->addComponent<Rigidbody>();
    steps(50);
    // On a solid floor the ball would rest with its centre at y = 0.5, so anything below -1 shows
    // that it passed through.
    EXPECT_LT(ghost->transform().position().y, -1.0f);  // fell through
    // The pair was switched off as 5 and 6 and is asked for as 6 and 5, so the table must be
    // symmetric. Layer 5 against itself stays on.
    EXPECT_FALSE(physics.layersCollide(6, 5));
    EXPECT_TRUE(physics.layersCollide(5, 5));
}

TEST_F(PhysicsTest, CharacterControllerStandsWalksAndSlidesAlongWalls) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {0, 1, 3}, {40, 2, 1});  // face at z = 2.5
    GameObject* body = GameObject::create("Player");
    body->transform().setPosition({0, 0.5f, 0});
    auto* cc = body->addComponent<CharacterController>();
    // Raises the capsule above the object's origin, so that the object's position is at floor
    // level when it stands.
    cc->center = {0, 1, 0};

    // Falls onto the floor and stands on it.
    for (int i = 0; i < 20; ++i)
        cc->move({0, -0.2f, 0});
    // The twenty moves ask for 4 m downwards with only half a metre free, so the floor must have
    // stopped it.
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(body->transform().position().y, 0.0f, 0.05f);

    // Walks forward into the wall and stops at its face.
    for (int i = 0; i < 40; ++i)
        cc->move({0, 0, 0.1f});
    // Forty moves ask for 4 m, but the capsule's surface meets the wall when its axis is still one
    // radius short of z = 2.5.
    EXPECT_NEAR(body->transform().position().z, 2.5f - cc->radius, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & kHitSides);
    // The walking moves had no downward part, and the controller still has to report the ground
    // under it.
    EXPECT_TRUE(cc->isGrounded());

    // Pushing diagonally into the wall slides along it.
    const float x0 = body->transform().position().x;
    cc->move({0.5f, 0, 0.5f});
    // The part of the move along the wall is kept in full, while the part into it is lost.
    EXPECT_NEAR(body->transform().position().x - x0, 0.5f, 0.05f);
    EXPECT_NEAR(body->transform().position().z, 2.5f - cc->radius, 0.05f);

    // Velocity is the last displacement over the step.
    engine.frame(Time::fixedDeltaTime());
    cc->move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / Time::deltaTime(), 0.05f);

    // A disabled controller does not move.
    cc->setEnabled(false);
    const Vec3 before = body->transform().position();
    EXPECT_EQ(cc->move({1, 0, 0}), kHitNone);
    EXPECT_EQ(body->transform().position(), before);
}

// A collider that is no ray target still stops a walker and a falling body,
// while rays of any mask pass through it to what lies behind.
TEST_F(PhysicsTest, ColliderThatIsNoRayTargetBlocksMoversNotRays) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Spans z from 2.9 to 3.1 and x from -20 to 20, so it also lies across the rays cast at x = 6.
    GameObject* bound = box("Bound", {0, 1.5f, 3}, {40, 3, 0.2f});
    bound->getComponent<BoxCollider>()->raycastTarget = false;
    GameObject* behind = box("Behind", {6, 1, 8}, {4, 2, 1});
    GameObject* walker = GameObject::create("Player");
    walker->transform().setPosition({0, 0.05f, 0});
    auto* cc = walker->addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    for (int i = 0; i < 60; ++i)
        cc->move({0, -0.1f, 0.1f});
    // The moves ask for 6 m forward; the walker must halt one radius before the bound's front
    // face.
    EXPECT_NEAR(walker->transform().position().z, 2.9f - cc->radius, 0.05f);

    // Tries the full mask and the bound's own layer, to show that raycastTarget decides whatever
    // the mask allows.
    for (uint32_t mask : {kAllLayers, layerBit(0)}) {
        const auto hit = physics.raycast({6, 1, 0}, {0, 0, 1}, 100, mask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject, behind);
    }
    EXPECT_EQ(physics.raycastAll({6, 1, 0}, {0, 0, 1}, 100).size(), 1u);

    GameObject* ball = GameObject::create("Ball");
    // Starts behind the bound and flies back towards it. With a radius of 0.3 it should touch the
    // face at z = 3.1 with its centre near 3.4; unhindered, 1.2 s at 4 m/s would take it to about
    // z = -1.
    ball->transform().setPosition({0, 1.5f, 3.8f});
    ball->addComponent<SphereCollider>()->radius = 0.3f;
    auto* body = ball->addComponent<Rigidbody>();
    body->setVelocity({0, 0, -4});
    steps(60);
    EXPECT_GT(ball->transform().position().z, 3.0f) << "the ball went through the bound";
}

TEST_F(PhysicsTest, CharacterControllerClimbsStepsButNotWalls) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});   // 0.2 high: climbable
    box("Ledge", {5, 0.5f, 3}, {4, 1.0f, 2});  // 1.0 high: a wall
    GameObject* a = GameObject::create("A");
    auto* ca = a->addComponent<CharacterController>();
    ca->center = {0, 1, 0};
    GameObject* b = GameObject::create("B");
    b->transform().setPosition({5, 0, 0});
    auto* cb = b->addComponent<CharacterController>();
    cb->center = {0, 1, 0};
    for (int i = 0; i < 40; ++i) {
        // The small downward part keeps each walker pressed to the ground while it advances 0.1 m
        // per move.
        ca->move({0, -0.1f, 0.1f});
        cb->move({0, -0.1f, 0.1f});
    }
    // Standing at y = 0.2 and past z = 3 means it is on top of the step, not held at the front
    // edge at z = 2.
    EXPECT_NEAR(a->transform().position().y, 0.2f, 0.05f);
    EXPECT_GT(a->transform().position().z, 3.0f);
    // The 1 m ledge also begins at z = 2 and acts as a wall, so this walker stops one radius
    // before it.
    EXPECT_NEAR(b->transform().position().z, 2.0f - cb->radius, 0.05f);
}

}  // namespace
}  // namespace vantage::test
