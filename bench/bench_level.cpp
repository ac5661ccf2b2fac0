#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/AIproperties.h"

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
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
