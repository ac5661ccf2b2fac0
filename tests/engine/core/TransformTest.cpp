/*
 * Checks rotations, parent and child poses, change counters and cached world positions of
 * transforms. The first tests use small trees with results worked out by hand. The version test
 * moves one node at a time and looks at which counters changed. The last test applies thousands of
 * pseudo-random operations to a larger tree and compares each world position it reads with one
 * computed afresh from the local values, which exposes a cache that was not refreshed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace vantage {
namespace {

// The tolerance holds for each axis separately, not for the distance.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90.5f, 0}, {45, 270, 180}, {300, 10, 5}};
    for (const Vec3& e : cases) {
        const Quat q = quatFromEuler(e);
        const Vec3 back = eulerFromQuat(q);
        const Quat q2 = quatFromEuler(back);
        // Different angles can describe the same rotation, so the rotations are compared, not the
        // angles. q and -q are also the same rotation, with a dot product of -1, hence the
        // absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper end is excluded: a full turn has to come back as 0.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 looks down.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
}

TEST(TransformTest, HierarchyPosesAndReparenting) {
    Engine engine;
    GameObject* a = GameObject::create("A");
    GameObject* b = GameObject::create("B", &a->transform());
    a->transform().setPosition({10, 0, 0});
    a->transform().setEulerAngles({0, 90, 0});
    b->transform().setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the local (0, 0, 2) into (2, 0, 0), and its position adds (10,
    // 0, 0).
    expectNear(b->transform().position(), {12, 0, 0});
    expectNear(b->transform().forward(), {1, 0, 0});

    const uint64_t v = b->transform().version();
    a->transform().translate({0, 1, 0}, Space::World);
    EXPECT_NE(b->transform().version(), v);  // moves of an ancestor are seen
    // With true the world pose is kept and the local values are recomputed, so b stays where its
    // parent's last move left it, at (12, 1, 0).
    b->transform().setParent(nullptr, true);
    expectNear(b->transform().position(), {12, 1, 0});
    EXPECT_EQ(engine.world().find("B"), b);
    EXPECT_EQ(a->transform().childCount(), 0u);

    b->transform().setParent(&a->transform(), true);
    // A slash walks down the hierarchy; while b was a root its bare name was enough.
    EXPECT_EQ(engine.world().find("A/B"), b);
    a->transform().setParent(&b->transform());  // would be a cycle: refused
    EXPECT_EQ(a->transform().parent(), nullptr);
}

}  // namespace
}  // namespace vantage

namespace vantage {
namespace {

// Readers notice a move through version(): every move of the transform or of
// an ancestor must change it, and nothing else.
TEST(TransformTest, EveryMoveOfATransformOrAnAncestorChangesItsVersion) {
    Engine engine;
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("A", &root->transform());
    GameObject* b = GameObject::create("B", &a->transform());
    GameObject* side = GameObject::create("Side", &root->transform());
    // The order fixes the meaning of the indices: moved picks from this array and changes[i]
    // speaks of the entry at i.
    Transform* all[] = {&root->transform(), &a->transform(), &b->transform(), &side->transform()};
    struct Case {
        int moved;
        bool changes[4];
    };
    // A and Side hang under Root, and B under A. Moving A therefore changes A and B, but neither
    // its parent nor its sibling.
    const Case cases[] = {{0, {true, true, true, true}},
                          {1, {false, true, true, false}},
                          {2, {false, false, true, false}},
                          {1, {false, true, true, false}}};
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            // All four counters are read before the move, so a change can come from that move
            // only.
            uint64_t before[4];
            for (int i = 0; i < 4; ++i)
                before[i] = all[i]->version();
            all[c.moved]->setLocalPosition(all[c.moved]->localPosition() + Vec3(1, 0, 0));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(all[i]->version() != before[i], c.changes[i])
                    << "moved " << c.moved << ", read " << i << ", round " << round;
        }
    EXPECT_FLOAT_EQ(b->transform().position().x, 8.0f);  // root 2, a 4, b 2 moves
}

}  // namespace
}  // namespace vantage

namespace vantage {
namespace {

// World pose from the local values up the chain, with no cached state.
Vec3 referencePosition(const Transform& t) {
    Mat4 m(1.0f);
    for (const Transform* p = &t; p; p = p->parent())
        m = glm::translate(Mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
            glm::scale(Mat4(1.0f), p->localScale()) * m;
    // The fourth column of the matrix holds the translation, which is the world position of the
    // node's origin.
    return Vec3(m[3]);
}

// A move walks only into children whose world values were computed; reads,
// moves, re-parenting and destroying in any order must leave no child with
// a stale world pose.
TEST(TransformTest, WorldPosesStayRightThroughReadsMovesAndReparenting) {
    Engine engine;
    std::vector<GameObject*> nodes;
    nodes.push_back(GameObject::create("N0"));
    // Builds a binary tree: nodes 1 and 2 go under 0, 3 and 4 under 1, and the last one, 23, under
    // 11.
    for (int i = 1; i < 24; ++i)
        nodes.push_back(GameObject::create("N", &nodes[size_t((i - 1) / 2)]->transform()));
    // A fixed seed makes every run take the same steps, so the step number in a failure leads back
    // to the same state. Unsigned arithmetic wraps, which this generator relies on.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % n;
    };
    // next(5) draws from the first five values, so Destroy has to stay last to be kept out of the
    // draw.
    enum Op { Read, Move, Turn, Reparent, Unparent, Destroy };
    for (int step = 0; step < 3000; ++step) {
        GameObject* g = nodes[next(uint32_t(nodes.size()))];
        Transform& t = g->transform();
        // Every 250th step destroys, at 249, 499 and so on, which makes 12 attempts in 3000 steps.
        switch (step % 250 == 249 ? Destroy : Op(next(5))) {
            case Read:
                t.position();
                break;
            case Move:
                t.setLocalPosition(t.localPosition() + Vec3(float(next(5)) - 2, 1, 0.5f));
                break;
            case Turn:
                t.setLocalRotation(t.localRotation() * angleAxis(float(next(90)), Vec3(0, 1, 0)));
                break;
            case Reparent: {
                // The new parent may lie below g; that link would be a cycle and is refused, which
                // leaves the tree as it was.
                GameObject* p = nodes[next(uint32_t(nodes.size()))];
                t.setParent(&p->transform(), next(2) == 0);
                break;
            }
            case Unparent:
                t.setParent(nullptr, next(2) == 0);
                break;
            case Destroy:
                if (nodes.size() > 8) {
                    // The subtree leaves the list first, while its transforms can still be asked
                    // for their ancestors. Entries left behind would be dangling pointers once the
                    // objects are freed.
                    std::erase_if(nodes,
                                  [&](GameObject* n) { return n->transform().isChildOf(t); });
                    engine.world().destroy(g);
                    // Runs a frame so that the destroyed objects are really freed before the next
                    // operation.
                    engine.frame(1.0f / 60.0f);
                }
                break;
        }
        // Some reads between operations, so parts of the tree are clean.
        for (int k = 0; k < 3; ++k) {
            GameObject* r = nodes[next(uint32_t(nodes.size()))];
            // Uses local values only, so a stale world pose cannot leak into the expected result.
            const Vec3 want = referencePosition(r->transform());
            const Vec3 got = r->transform().position();
            // The tolerance grows with the distance from the origin, as float rounding does: at
            // length 99 it is 1e-2 * 100 = 1.
            ASSERT_NEAR(glm::length(got - want), 0.0f, 1e-2f * (1.0f + glm::length(want)))
                << "step " << step;
        }
    }
}

}  // namespace
}  // namespace vantage
