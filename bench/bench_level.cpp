#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CreateAIplayer.h"
#include "game/ai/Gunfire.h"
#include "game/ai/Vehicleshandler.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Poolmanager.h"

// Heap allocations made on the main thread (the mixer thread has its own).
// The replacement pairs malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
const std::thread::id gMainThread = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t size) {
    if (std::this_thread::get_id() == gMainThread) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace vantage;

namespace {

// A street of walkable ground with `count` characters patrolling it: enemies
// and civilians from the shipped templates, each on a two-point loop.
struct WalkingLevel {
    Engine engine;
    explicit WalkingLevel(int count) {
        GameObject* ground = GameObject::create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {200, 1, 200};
        ground->addComponent<NavWalkable>();
        NavMesh::get().build();
        const int looks[] = {1, 2, 3, 4, 5, 6, 20, 21};
        for (int i = 0; i < count; ++i) {
            const float x = -90.0f + float(i % 20) * 9.0f;
            const float z = -80.0f + float(i / 20) * 35.0f;
            GameObject* path = GameObject::create("Path");
            GameObject::create("A", &path->transform())->transform().setPosition({x, 0, z});
            GameObject::create("B", &path->transform())->transform().setPosition({x, 0, z + 30});
            const std::string look = "AIplayer" + std::to_string(looks[i % 8]);
            GameObject* g = instantiate(look, {x, 0, z}, Quat(1, 0, 0, 0));
            auto* ai = g->getComponent<game::AIproperties>();
            ai->Patrolingpath = path;
            ai->IsPatrol = true;
            ai->_CurrentPlayerStatus = game::AIplayerstatus::Walk;
        }
        engine.runFrames(60, 1.0f / 60.0f);
    }
};

// One 1/60 s frame of the level, its fixed steps included.
void BM_LevelFrame(benchmark::State& state) {
    Log::setEnabled(false);
    WalkingLevel level(int(state.range(0)));
    for (auto _ : state)
        level.engine.frame(1.0f / 60.0f);
    Log::setEnabled(true);
}
BENCHMARK(BM_LevelFrame)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// Building `count` shipped characters, one physics step, then tearing them
// down; counter: cost per character, which stays flat when both are linear.
void BM_BuildAndTearDown(benchmark::State& state) {
    Log::setEnabled(false);
    const int count = int(state.range(0));
    Engine engine;
    GameObject* ground = GameObject::create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {200, 1, 200};
    const int looks[] = {1, 2, 3, 4, 5, 6, 20, 21};
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < count; ++i) {
            const Vec3 at(-90.0f + float(i % 20) * 9.0f, 0, -80.0f + float(i / 20) * 3.0f);
            made.push_back(
                instantiate("AIplayer" + std::to_string(looks[i % 8]), at, Quat(1, 0, 0, 0)));
        }
        engine.frame(1.0f / 60.0f);
        for (GameObject* g : made)
            engine.world().destroy(g);
        engine.frame(1.0f / 60.0f);
    }
    state.counters["per_character"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Log::setEnabled(true);
}
BENCHMARK(BM_BuildAndTearDown)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A shipped prefab, or none.
std::shared_ptr<Prefab> shipped(const std::string& name) {
    auto loaded = Prefab::load(name);
    return loaded ? *loaded : nullptr;
}

// The player as the gunmen see it: a trigger capsule 30 m up that never dies.
void makeShotPlayer(float z) {
    GameObject* player = GameObject::create("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 30, z});
    auto* body = player->addComponent<CapsuleCollider>();
    body->isTrigger = true;
    body->height = 1.8f;
    player->addComponent<game::playercontroller>()->hitpoints = 1e9f;
}

// The level's effect pools with the shipped templates.
game::Poolmanager* makeShippedPools() {
    GameObject* pools = GameObject::create("Poolmanager");
    pools->setActive(false);
    auto* pm = pools->addComponent<game::Poolmanager>();
    pm->BulletRifle = shipped("Effects/BulletRifle");
    pm->Hiteffect = shipped("Effects/HitEffect");
    pm->Muzzleflsheffect = shipped("Effects/MuzzleFlash");
    pools->setActive(true);
    return pm;
}

// Takes objects from the pools the shooters use until each is at its cap, then
// frees them: from here on no pool creates anything.
void fillPools(game::Poolmanager& pm) {
    for (auto take : {&game::Poolmanager::Getriflebulletobj, &game::Poolmanager::GetMuzzleeffectobj,
                      &game::Poolmanager::GetHiteffectobj}) {
        std::vector<GameObject*> made;
        while (GameObject* g = (pm.*take)())
            made.push_back(g);
        for (GameObject* g : made)
            g->setActive(false);
    }
}

// A populated street: 26 walkers, 4 gunmen firing at the player without pause
// (their firing effects kept shown), and 10 vehicles driving two lanes, with
// the shipped templates and effect pools.
struct PopulatedLevel {
    Engine engine;
    std::vector<game::Gunfire*> guns;
    PopulatedLevel() {
        GameObject* ground = GameObject::create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {200, 1, 200};
        ground->addComponent<NavWalkable>();
        NavMesh::get().build();

        makeShotPlayer(-95);
        game::Poolmanager* pm = makeShippedPools();

        const int looks[] = {1, 2, 4, 5, 6, 20, 21};
        for (int i = 0; i < 30; ++i) {
            const float x = -90.0f + float(i % 10) * 18.0f;
            const float z = -60.0f + float(i / 10) * 40.0f;
            const bool gunman = i % 8 == 3;  // four of them
            GameObject* g = GameObject::create("Spawner");
            g->setActive(false);
            g->transform().setPosition({x, 0, z});
            auto* s = g->addComponent<game::CreateAIplayer>();
            s->Playerindexnumber = gunman ? 3 : looks[i % 7];
            s->_Playertype =
                gunman ? game::Typeofplayer::AIplayer : game::Typeofplayer::Normalplayer;
            s->_Currentplayertype =
                gunman ? game::Playertypevalue::Idle : game::Playertypevalue::Move;
            if (!gunman) {
                GameObject* path = GameObject::create("Path");
                GameObject::create("A", &path->transform())->transform().setPosition({x, 0, z});
                GameObject::create("B", &path->transform())
                    ->transform()
                    .setPosition({x, 0, z + 30});
                s->Patrolpath = path;
                s->Ispatrolnow = true;
            }
            g->setActive(true);
            if (!gunman) continue;
            auto* ai = s->spawned()->getComponent<game::AIproperties>();
            ai->Shootparticle->setActive(true);
            guns.push_back(ai->Shootparticle->getComponent<game::Gunfire>());
        }

        GameObject* traffic = GameObject::create("Vehicles");
        traffic->setActive(false);
        auto* handler = traffic->addComponent<game::Vehicleshandler>();
        for (int lane = 0; lane < 2; ++lane) {
            const float heading = lane ? 270.0f : 90.0f;
            GameObject* start = GameObject::create("Track", &traffic->transform());
            start->transform().setPosition({lane ? 95.0f : -95.0f, 0, lane ? -82.0f : -78.0f});
            start->transform().setEulerAngles({0, heading, 0});
            handler->Trackpoints.emplace_back(start);
            GameObject* reset = GameObject::create("Resettrigger" + std::to_string(lane + 1));
            reset->setTag("Resettrigger");
            reset->transform().setPosition({lane ? -97.0f : 97.0f, 1, lane ? -82.0f : -78.0f});
            auto* box = reset->addComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {2, 3, 3};
            for (int i = 0; i < 5; ++i) {
                GameObject* p = GameObject::create("Spawn", &traffic->transform());
                p->transform().setPosition({-80.0f + 38.0f * float(i), 0, lane ? -82.0f : -78.0f});
                p->transform().setEulerAngles({0, heading, 0});
                handler->points.emplace_back(p);
            }
        }
        traffic->setActive(true);
        // The steady state: every pool at its cap (a pool creates its first
        // objects whatever is free), the shooters at work.
        fillPools(*pm);
        engine.runFrames(600, 1.0f / 60.0f);
    }
};

// One 1/60 s frame of the populated level; counter: heap allocations per frame
// (the engine's own: animation sampling, navigation).
void BM_PopulatedFrame(benchmark::State& state) {
    Log::setEnabled(false);
    PopulatedLevel level;
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        level.engine.frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);

    Log::setEnabled(true);
}
BENCHMARK(BM_PopulatedFrame)->Unit(benchmark::kMillisecond);

// Shots alone, in the steady state: four guns firing at the player over
// ground, every pool at its cap, nothing else in the scene. Counter: heap
// allocations per shot fired (the whole frame counted, so it bounds them).
void BM_SteadyShots(benchmark::State& state) {
    Log::setEnabled(false);
    Engine engine;
    GameObject* ground = GameObject::create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {200, 1, 200};
    makeShotPlayer(-60);
    game::Poolmanager* pm = makeShippedPools();
    fillPools(*pm);
    std::vector<game::Gunfire*> guns;
    for (int i = 0; i < 4; ++i) {
        GameObject* g = GameObject::create("Gun");
        g->transform().setPosition({-30.0f + 20.0f * float(i), 1.5f, 40});
        guns.push_back(g->addComponent<game::Gunfire>());
    }
    engine.runFrames(300, 1.0f / 60.0f);
    int shots = 0;
    for (auto* g : guns)
        shots -= g->shotsFired();
    const long before = gAllocations.load();
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);
    const long made = gAllocations.load() - before;
    for (auto* g : guns)
        shots += g->shotsFired();
    state.counters["shots"] = shots;
    state.counters["allocs_per_shot"] = shots ? double(made) / shots : 0.0;
    Log::setEnabled(true);
}
BENCHMARK(BM_SteadyShots)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A shipped level as the game runs it headless, from a fresh data folder.
struct ShippedLevel {
    std::filesystem::path dir;
    std::unique_ptr<app::Session> session;
    explicit ShippedLevel(int level) {
        dir = std::filesystem::temp_directory_path() /
              ("vantage-bench-level-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        app::AppOptions o;
        o.headless = true;
        o.level = level;
        o.seed = 1;
        o.seedGiven = true;
        o.dataDir = dir.string();
        session = std::make_unique<app::Session>(o);
        std::string error;
        if (!session->start(error)) session.reset();
    }
    ~ShippedLevel() {
        session.reset();
        std::filesystem::remove_all(dir);
    }
};

// One 1/60 s frame of a shipped level, a second into play.
void BM_ShippedLevelFrame(benchmark::State& state) {
    Log::setEnabled(false);
    ShippedLevel level(int(state.range(0)));
    if (!level.session) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (int i = 0; i < 60; ++i)
        level.session->frame(1.0f / 60.0f);
    for (auto _ : state)
        level.session->frame(1.0f / 60.0f);
    Log::setEnabled(true);
}
BENCHMARK(BM_ShippedLevelFrame)->Arg(3)->Unit(benchmark::kMicrosecond);

// From nothing to the end of a shipped level's first frame.
void BM_LevelFirstFrame(benchmark::State& state) {
    Log::setEnabled(false);
    for (auto _ : state) {
        ShippedLevel level(int(state.range(0)));
        if (!level.session) {
            state.SkipWithError("the level did not start");
            break;
        }
        level.session->frame(1.0f / 60.0f);
        state.PauseTiming();
        level.session.reset();
        state.ResumeTiming();
    }
    Log::setEnabled(true);
}
BENCHMARK(BM_LevelFirstFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
