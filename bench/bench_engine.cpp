/*
 * Times three separate engine costs: a frame over many trivial components, a call made by name,
 * and a single preference write. The first two each build their own Engine and run one frame
 * before timing, so component start-up stays out of the figures. The third needs no Engine and
 * works in a temporary folder that it removes afterwards.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace vantage::bench {

// The cheapest behaviour there is: one counter bumped per frame.
class Ticker : public Component {
    VANTAGE_COMPONENT(Ticker)
public:
    int frames = 0;
    int calls = 0;
    void update() override { ++frames; }
    void Tick() { ++calls; }
};

VANTAGE_REGISTER(Ticker, [](auto& t) { t.op("Tick", &Ticker::Tick); })

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameLoop(benchmark::State& state) {
    Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i)
        GameObject::create("T" + std::to_string(i))->addComponent<Ticker>();
    engine.frame(kFrame);  // awake and start out of the way
    for (auto _ : state)
        engine.frame(kFrame);
    state.counters["components"] = double(state.range(0));
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Invoke(benchmark::State& state) {
    Engine engine;
    auto* ticker = GameObject::create("T")->addComponent<Ticker>();
    engine.frame(kFrame);
    for (auto _ : state) {
        // The call is queued with no delay and a frame follows, so the measured time covers both.
        // The check after the loop expects exactly one Tick per iteration.
        ticker->invoke("Tick", 0.0f);
        engine.frame(kFrame);
    }
    if (ticker->calls != int(state.iterations())) state.SkipWithError("a named call did not fire");
}
BENCHMARK(BM_Invoke);

// One durable write, with the worst single write reported: a frame must
// never wait on the disk.
void BM_PrefsSetInt(benchmark::State& state) {
    Log::setStderr(false);
    // mkdtemp writes the final name over the X's, so this must be a writable array; dir points
    // into it.
    char pattern[] = "/tmp/vantage-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("no temp dir");
        return;
    }
    {
        // The store lives in an inner block so that it is let go before its folder is deleted.
        const auto store =
            SqlitePreferenceStore::open(std::filesystem::path(dir) / "prefs.sqlite3");
        // Skipping does not return: the timed loop then runs no iterations and control still
        // reaches the clean-up.
        if (!store->persistent()) state.SkipWithError("store fell back to memory");
        std::vector<std::string> keys;
        for (int i = 0; i < 16; ++i)
            keys.push_back("Key" + std::to_string(i));
        double worst = 0;
        int slow = 0;
        int n = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            // Sixteen keys take turns, and n keeps growing, so a key never gets the value it
            // already holds: Key0 receives 0, then 16, then 32.
            store->setInt(keys[size_t(n) % keys.size()], n);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            worst = std::max(worst, us);
            if (us > 1000) ++slow;
            ++n;
        }
        state.counters["worst_us"] = worst;
        state.counters["over_1ms"] = slow;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantage::bench

BENCHMARK_MAIN();
