/*
 * Creates many objects that each pick a material from a shared list, runs one frame, and checks
 * that the picks come from the list and between them use all of it. Two more objects, one without
 * a renderer and one without a list, cover the cases with nothing to do.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Getrandomtextures.h"

namespace vantage::game {
namespace {

TEST(GetrandomtexturesTest, EachBodyGetsOneOfTheListsMaterials) {
    Engine engine;
    // A fixed seed makes the draws repeat from run to run, so the coverage check below cannot fail
    // by chance.
    Random::seed(3);
    std::vector<std::shared_ptr<Material>> looks;
    for (int i = 0; i < 4; ++i)
        looks.push_back(std::make_shared<Material>());
    std::set<Material*> seen;
    std::vector<MeshRenderer*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject* g = GameObject::create("Walker");
        auto* body = g->addComponent<MeshRenderer>();
        auto* random = g->addComponent<Getrandomtextures>();
        random->Objtoassignmat = body;
        random->Allmat = looks;
        bodies.push_back(body);
    }
    GameObject* bare = GameObject::create("NoBody");
    bare->addComponent<Getrandomtextures>()->Allmat = looks;  // nothing to paint: no effect
    GameObject* plain = GameObject::create("NoList");
    auto* plainBody = plain->addComponent<MeshRenderer>();
    plain->addComponent<Getrandomtextures>()->Objtoassignmat = plainBody;
    // The fields are filled before this frame, in which the materials are assigned.
    engine.frame(1.0f / 60);

    for (MeshRenderer* body : bodies) {
        ASSERT_NE(body->material, nullptr);
        // Compares pointers, so a copy of a listed material would not pass.
        EXPECT_NE(std::find(looks.begin(), looks.end(), body->material), looks.end());
        seen.insert(body->material.get());
    }
    EXPECT_EQ(seen.size(), looks.size());  // 24 draws cover all four
    // An empty list leaves the renderer's material as it was, null.
    EXPECT_EQ(plainBody->material, nullptr);
}

}  // namespace
}  // namespace vantage::game
