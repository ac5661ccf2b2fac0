/*
 * Times physics and navigation on generated scenes: rays through static boxes, falling jointed
 * figures, and the baking, loading and searching of a navigation mesh over a city grid. Random
 * draws use fixed seeds, so repeated runs measure the same work. Each benchmark has an Engine
 * alive before it touches PhysicsWorld::get() or NavMesh::get(), and scene building stays outside
 * the timed loops. The two ray benchmarks share one scene, so their times can be compared
 * directly.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMesh.h"

using namespace vantage;

namespace {

struct Ray {
    Vec3 from, to;
};

// 500 static boxes over a 200 m square and 1,000 rays through them.
struct RayScene {
    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the rays.
    Engine engine;
    std::vector<Ray> rays;
    RayScene() {
        std::mt19937 rng(7);
        // All three distributions draw from the one generator, so adding or removing a draw
        // changes everything placed after it.
        std::uniform_real_distribution<float> pos(-100, 100), size(1, 8), unit(-1, 1);
        for (int i = 0; i < 500; ++i) {
            GameObject* g = GameObject::create("Box");
            g->transform().setPosition({pos(rng), size(rng) / 2, pos(rng)});
            g->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
        }
        for (int i = 0; i < 1000; ++i) {
            const Vec3 from(pos(rng), 1.5f, pos(rng));
            // The vertical draw is cut to a tenth before normalizing, which favours shallow rays
            // that cross many boxes' height range. The unit direction makes each ray 150 m long.
            const Vec3 dir = glm::normalize(Vec3(unit(rng), unit(rng) * 0.1f, unit(rng)));
            rays.push_back({from, from + dir * 150.0f});
        }
        // No frame or step runs in the ray benchmarks, so the new boxes' positions must reach the
        // physics world here, before the first ray.
        PhysicsWorld::get().syncTransforms();
    }
};

void BM_RaycastEngine(benchmark::State& state) {
    RayScene scene;
    PhysicsWorld& physics = PhysicsWorld::get();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& r : scene.rays)
            hits += physics.raycast(r.from, r.to - r.from, 150.0f).has_value();
    benchmark::DoNotOptimize(hits);
    // One iteration casts all 1,000 rays; counting them as items makes the reported rate rays per
    // second.
    state.SetItemsProcessed(state.iterations() * int64_t(scene.rays.size()));
}
BENCHMARK(BM_RaycastEngine)->Unit(benchmark::kMicrosecond);

// The baseline for BM_RaycastEngine: the same rays go straight to Bullet's closest-hit test.
// Converting the vectors is part of the timed work.
void BM_RaycastBullet(benchmark::State& state) {
    RayScene scene;
    btDiscreteDynamicsWorld& world = PhysicsWorld::get().dynamicsWorld();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& r : scene.rays) {
            const btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * int64_t(scene.rays.size()));
}
BENCHMARK(BM_RaycastBullet)->Unit(benchmark::kMicrosecond);

// Hangs one capsule body from a parent and joins it to joinTo, which the callers below take from
// that same parent.
GameObject* limb(Transform& parent, Vec3 local, float height, Rigidbody* joinTo, bool hinge) {
    GameObject* g = GameObject::create("Limb", &parent);
    g->transform().setLocalPosition(local);
    auto* c = g->addComponent<CapsuleCollider>();
    c->radius = 0.12f;
    c->height = height;
    // The capsule's centre sits half its height below the object's origin, so the limb turns about
    // its upper end: a height of 0.42 puts the centre at -0.21.
    c->center = {0, -height / 2, 0};
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = 5;
    // Callers ask for a hinge at knees and elbows and get a cone-twist joint at hips and
    // shoulders.
    if (hinge)
        g->addComponent<HingeJoint>()->connectedBody = joinTo;
    else
        g->addComponent<ConeTwistJoint>()->connectedBody = joinTo;
    return g;
}

// Pelvis, chest, head, two arms and two legs of two parts each: 11 bodies.
void ragdoll(Vec3 at) {
    GameObject* root = GameObject::create("Figure");
    root->transform().setPosition(at);
    GameObject* pelvis = GameObject::create("Pelvis", &root->transform());
    pelvis->transform().setLocalPosition({0, 1.0f, 0});
    pelvis->addComponent<BoxCollider>()->size = {0.35f, 0.25f, 0.2f};
    auto* prb = pelvis->addComponent<Rigidbody>();
    GameObject* chest = GameObject::create("Chest", &pelvis->transform());
    chest->transform().setLocalPosition({0, 0.15f, 0});
    auto* cc = chest->addComponent<BoxCollider>();
    cc->size = {0.4f, 0.45f, 0.22f};
    cc->center = {0, 0.25f, 0};
    auto* crb = chest->addComponent<Rigidbody>();
    chest->addComponent<ConeTwistJoint>()->connectedBody = prb;
    GameObject* head = GameObject::create("Head", &chest->transform());
    head->transform().setLocalPosition({0, 0.55f, 0});
    head->addComponent<BoxCollider>()->size = Vec3(0.2f);
    head->addComponent<Rigidbody>();
    head->addComponent<ConeTwistJoint>()->connectedBody = crb;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* thigh = limb(pelvis->transform(), {side * 0.1f, -0.14f, 0}, 0.42f, prb, false);
        // The shin starts 0.44 m below the thigh's origin, 2 cm past the thigh's 0.42 m length.
        // The forearm below leaves the same gap: 0.32 against 0.3.
        limb(thigh->transform(), {0, -0.44f, 0}, 0.42f, thigh->getComponent<Rigidbody>(), true);
        GameObject* upper = limb(chest->transform(), {side * 0.3f, 0.4f, 0}, 0.3f, crb, false);
        limb(upper->transform(), {0, -0.32f, 0}, 0.3f, upper->getComponent<Rigidbody>(), true);
    }
    // Switched on last, once all the bodies and joints are in place under the root.
    root->addComponent<Ragdoll>()->setRagdoll(true);
}

void BM_StepRagdolls(benchmark::State& state) {
    Engine engine;
    GameObject* floor = GameObject::create("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {200, 1, 200};
    // Figures stand in rows of five, 3 m apart: number 7 lands at x = 6, z = 3. With the argument
    // 20 that makes 220 bodies.
    for (int i = 0; i < state.range(0); ++i)
        ragdoll({float(i % 5) * 3.0f, 0.0f, float(i / 5) * 3.0f});
    PhysicsWorld& physics = PhysicsWorld::get();
    // One untimed step first, so the work of the very first step is not counted.
    physics.step(0.02f);
    int step = 0;
    for (auto _ : state) {
        physics.step(0.02f);
        // Falling, not lying asleep: start the fall again every second.
        if (++step % 50 == 0) {
            state.PauseTiming();
            for (Rigidbody* rb : engine.world().roots()[0]->getComponentsInChildren<Rigidbody>())
                rb->wakeUp();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StepRagdolls)->Arg(20)->Unit(benchmark::kMicrosecond);

// A 200 x 200 m street grid with 100 buildings.
struct Level {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // One flag per triangle, not per index or vertex; its size must stay indices.size() / 3 after
    // every box added.
    std::vector<bool> walkable;
    Level() {
        // The scale applies before the translation, so the offset of -0.5 is in metres and is not
        // scaled.
        appendBox(glm::scale(glm::translate(Mat4(1.0f), {0, -0.5f, 0}), {200, 1, 200}), vertices,
                  indices);
        walkable.assign(indices.size() / 3, true);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> size(8, 12), height(9, 30);
        for (int i = 0; i < 100; ++i) {
            // Ten by ten, 20 m apart: building 37 stands at x = 50, z = -30. Sides of at most 12 m
            // leave streets at least 8 m wide.
            const Vec3 at(-90.0f + float(i % 10) * 20.0f, 0, -90.0f + float(i / 10) * 20.0f);
            const Vec3 s(size(rng), height(rng), size(rng));
            // Remembering the old index count tells how many triangles the building added; 36 new
            // indices, for example, would mean 12 flags set to false.
            const size_t before = indices.size();
            appendBox(glm::scale(glm::translate(Mat4(1.0f), at + Vec3(0, s.y / 2, 0)), s), vertices,
                      indices);
            walkable.insert(walkable.end(), (indices.size() - before) / 3, false);
        }
    }
};

// Every pass bakes the whole city again from unchanged geometry; the polygon count is read once,
// after the last pass.
void BM_NavBake(benchmark::State& state) {
    Engine engine;
    Level level;
    NavMeshSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMesh::get().buildFromGeometry(level.vertices, level.indices,
                                                                  settings, &level.walkable));
    state.counters["polygons"] = NavMesh::get().polygonCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

// The same city from the bytes a shipped mesh file holds.
void BM_NavLoad(benchmark::State& state) {
    Engine engine;
    Level level;
    NavMeshSettings settings;
    NavMesh& nav = NavMesh::get();
    nav.buildFromGeometry(level.vertices, level.indices, settings, &level.walkable);
    // The bytes and the key are taken from the untimed bake before the loop, so each pass loads
    // identical data.
    const std::string data = nav.saveData();
    const uint64_t key = nav.key();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.loadData(data, key, settings));
    state.counters["bytes"] = double(data.size());
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavLoad)->Unit(benchmark::kMillisecond);

void BM_NavPath(benchmark::State& state) {
    Engine engine;
    Level level;
    NavMesh& nav = NavMesh::get();
    nav.buildFromGeometry(level.vertices, level.indices, {}, &level.walkable);
    // Street corners to street corners, across the city.
    std::mt19937 rng(5);
    // Multiples of 20 from -80 put the ends of a trip 10 m from the nearest building centres on
    // both axes, clear of walls at most 6 m from a centre.
    std::uniform_int_distribution<int> street(0, 9);
    std::vector<std::pair<Vec3, Vec3>> trips;
    for (int i = 0; i < 100; ++i)
        trips.push_back({{-80.0f + street(rng) * 20.0f, 0, -80.0f + street(rng) * 20.0f},
                         {-80.0f + street(rng) * 20.0f, 0, -80.0f + street(rng) * 20.0f}});
    // One vector serves all searches, so its storage can be reused from pass to pass.
    std::vector<Vec3> corners;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& [a, b] = trips[i++ % trips.size()];
        found += nav.findPath(a, b, corners);
    }
    // The share of searches that found a path; the lower bound of 1 avoids dividing by zero if no
    // pass ran.
    state.counters["found"] = double(found) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_NavPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
