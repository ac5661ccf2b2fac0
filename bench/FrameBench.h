#pragma once
// What the window benchmarks share: a window drawing as fast as it can and
// the timed loop of whole frames with its counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"

namespace vantage::bench {

// Without vsync, so a frame costs what it draws; null, with the benchmark
// skipped, where there is no display.
inline std::unique_ptr<SdlWindow> openFrameWindow(benchmark::State& state) {
    WindowOptions options;
    options.vsync = false;
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (!window) state.SkipWithError(("no display: " + error).c_str());
    return window;
}

// One iteration per frame: the window's events, `frame`, the swap. Then the
// frame rate, the render CPU averaged over the frames (one frame's swings too
// much to stand for them), and what the last frame drew.
template <typename Frame>
void timeFrames(benchmark::State& state, SdlWindow& window, Renderer& renderer, Frame&& frame) {
    double renderCpuMs = 0;
    for (auto _ : state) {
        window.pollEvents();
        frame();
        renderCpuMs += renderer.stats().cpuMs;
        window.swapBuffers();
    }
    if (state.iterations() > 0)
        state.counters["renderCpuMs"] = renderCpuMs / double(state.iterations());
    // Swaps queue work; the last read-back waits for the GPU to finish it.
    benchmark::DoNotOptimize(renderer.readPixels());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
}

}  // namespace vantage::bench
