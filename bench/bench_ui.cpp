/*
 * Measures the processor cost of tween updates, audio mixing, sound synthesis and pointer hit
 * tests, without a window or a renderer. Set-up such as objects, voices and buffers is done before
 * the timed loop, so the loop holds little more than the call being measured. The tween and
 * raycast benchmarks create their own Engine and run one real frame first. The mixer and synthesis
 * ones work directly on audio classes.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SynthSounds.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace {

using namespace vantage;

// One frame of the tween system with N running, looping tweens.
void BM_Tweens(benchmark::State& state) {
    Engine engine;
    Tweens& tweens = Tweens::get();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::create("Button");
        // Half the tweens scale back and forth and half move in a spring loop. Both kinds repeat
        // without end, so the load stays the same however many iterations run.
        if (i % 2)
            tweens.scaleTo(*g,
                           {.x = 1.1f, .y = 1.1f, .time = 0.5f, .loopType = LoopType::PingPong});
        else
            tweens.moveTo(
                *g, {.y = 100, .time = 0.4f, .easeType = Ease::Spring, .loopType = LoopType::Loop});
    }
    engine.frame(1.0f / 60);  // a real frame time for the updates below
    for (auto _ : state)
        tweens.update();
    // Counts single tweens, so the reported rate is tweens per second and stays comparable if the
    // argument changes.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Tweens)->Arg(1000);

// Mixing N looping voices into one 10 ms stereo buffer at 48 kHz.
void BM_Mixer(benchmark::State& state) {
    const int voices = int(state.range(0));
    // Owns the clips for the whole benchmark. The play commands carry raw pointers to them, so
    // this is declared before the mixer and outlives it.
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const char* name : {"engine_loop", "ambience", "menu_music", "rifle_shot"})
        clips.push_back(SynthSounds::make(name));
    Mixer mixer(48000);
    for (int v = 0; v < voices; ++v) {
        MixCommand c;
        c.type = MixCommand::Type::Play;
        c.voice = uint16_t(v);
        // Voices share the four clips in turn: 32 voices put 8 on each.
        c.clip = clips[size_t(v) % clips.size()].get();
        c.gainLeft = 0.3f;
        c.gainRight = 0.25f;
        // Pitches run from 0.90 to 1.21 over 32 voices, so they move through their clips at
        // different rates.
        c.pitch = 0.9f + 0.01f * float(v);
        // Set for the rifle shot too, so that no voice runs out and lightens the load part of the
        // way through.
        c.loop = true;
        mixer.push(c);
    }
    // Two floats for each of 480 sample frames, 960 in all.
    std::vector<float> out(2 * 480);
    for (auto _ : state) {
        mixer.render(out.data(), 480);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * voices * 480);
}
BENCHMARK(BM_Mixer)->Arg(32);

// Making every game sound, as at load.
void BM_SynthSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : SynthSounds::names())
            benchmark::DoNotOptimize(SynthSounds::make(name));
}
BENCHMARK(BM_SynthSounds)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using namespace vantage;

// A heads-up display of 300 elements: 30 panels of 9 children each, a third
// of them decoration that takes no pointer events.
void BM_UiRaycast(benchmark::State& state) {
    Engine engine;
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    root->addComponent<CanvasScaler>();
    root->addComponent<UiRaycaster>();
    int made = 0;
    for (int p = 0; p < 30; ++p) {
        GameObject* panel = GameObject::create("Panel", &root->transform());
        auto* pr = panel->addComponent<RectTransform>();
        pr->anchorMin = pr->anchorMax = Vec2(0);
        // Six columns by five rows. Panel 7 is in column 1, row 1, and so sits at (400, 300).
        pr->anchoredPosition = {float(100 + (p % 6) * 300), float(100 + (p / 6) * 200)};
        pr->sizeDelta = {280, 180};
        panel->addComponent<Image>();
        ++made;
        // `made` counts the children here and the panel above: 30 * (1 + 9) = 300.
        for (int c = 0; c < 9; ++c, ++made) {
            GameObject* child = GameObject::create("Item", &panel->transform());
            auto* r = child->addComponent<RectTransform>();
            r->anchoredPosition = {float((c % 3) * 90 - 90), float((c / 3) * 55 - 55)};
            r->sizeDelta = {80, 50};
            child->addComponent<Image>()->raycastTarget = c % 3 != 0;
        }
    }
    state.counters["elements"] = float(made);
    engine.frame(1.0f / 60);
    std::vector<UiRaycaster::Hit> hits;
    int i = 0;
    for (auto _ : state) {
        // Steps over a 1920 x 1080 area in a fixed, scattered order, so runs test the same points.
        // Neither step shares a factor with its range: i = 20 gives (20, 1060) and i = 21 gives
        // (117, 33).
        const Vec2 point(float((i * 97) % 1920), float((i * 53) % 1080));
        UiRaycaster::raycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
        ++i;
    }
}
BENCHMARK(BM_UiRaycast);

}  // namespace

BENCHMARK_MAIN();
