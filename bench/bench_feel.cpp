// What the looks of play cost a frame: a shipped level in a 1280 x 720 window,
// with and without the contact shadows, the night sky's stars and moon, the
// hit marker and the first-person rifle. Arguments: level, then the pieces
// left out (a mask of the bits below; 0 draws everything).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameBench.h"
#include "app/Session.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/level/Hitmarker.h"

using namespace vantage;

namespace {

template <typename T>
std::vector<T*> every(World& world) {
    std::vector<T*> out;
    for (Component* c : world.components())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

enum Without : int { kShadows = 1, kNightSky = 2, kHitmarker = 4, kRifle = 8 };

void BM_FeelFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    const int without = int(state.range(1));
    Log::setEnabled(false);
    auto window = bench::openFrameWindow(state);
    if (!window) return;
    std::string error;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantage-bench-feel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        app::AppOptions o;
        o.level = level;
        o.seed = 1;
        o.seedGiven = true;
        o.dataDir = dir.string();
        app::Session session(o);
        if (!session.start(error)) {
            state.SkipWithError(("the level did not start: " + error).c_str());
            return;
        }
        auto renderer = std::make_shared<Renderer>(session.engine());
        if (!renderer->ready()) {
            state.SkipWithError(renderer->error().c_str());
            return;
        }
        session.engine().services().provide<Renderer>(renderer);
        renderer->setScreenSize(window->drawableWidth(), window->drawableHeight());
        for (int i = 0; i < 30; ++i) {
            session.frame(1.0f / 60.0f);
            window->swapBuffers();
        }
        // Shared materials: a clear one is culled before it is drawn.
        const auto shadow = Assets::get<Material>("contact_shadow");
        const Color shadowColor = shadow ? shadow->color : Color::white();
        if (shadow && (without & kShadows)) shadow->color.a = 0;
        if (without & kNightSky)
            for (RenderSettings* s : every<RenderSettings>(session.engine().world()))
                s->skyTopColor = Color(0.33f, 0.52f, 0.82f);  // a day zenith: no stars, no moon
        if (!(without & kHitmarker))
            if (game::Hitmarker* marker = game::Hitmarker::Obj.get()) {
                marker->Showtime = 1e6f;
                marker->Show(game::Hitkind::Kill);
            }
        if (without & kRifle)
            for (Camera* c : every<Camera>(session.engine().world()))
                c->cullingMask &= ~(1 << 9);
        bench::timeFrames(state, *window, *renderer, [&] { session.frame(1.0f / 60.0f); });
        if (shadow) shadow->color = shadowColor;
        session.engine().services().remove<Renderer>();
    }
    std::filesystem::remove_all(dir);
    Log::setEnabled(true);
}
BENCHMARK(BM_FeelFrame)
    ->ArgNames({"level", "without"})
    ->ArgsProduct({{2, 3}, {0, kShadows, kNightSky, kHitmarker, kRifle, 15}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
