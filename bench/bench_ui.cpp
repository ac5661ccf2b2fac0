#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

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
        pr->anchoredPosition = {float(100 + (p % 6) * 300), float(100 + (p / 6) * 200)};
        pr->sizeDelta = {280, 180};
        panel->addComponent<Image>();
        ++made;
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
        const Vec2 point(float((i * 97) % 1920), float((i * 53) % 1080));
        UiRaycaster::raycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
        ++i;
    }
}
BENCHMARK(BM_UiRaycast);

}  // namespace

BENCHMARK_MAIN();
