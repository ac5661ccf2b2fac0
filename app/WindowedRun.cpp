#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ResidentMemory.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

namespace vantage::app {
namespace {

// CPU time of every thread of the process (the software rasteriser's too).
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

int fail(const std::string& message) {
    Log::error("cannot start: ", message);
    std::fprintf(stderr, "vantage: %s\n", message.c_str());
    return 1;
}

// SDL falls back to an invisible offscreen window where there is no display;
// a player is better told how to run without one.
bool noDisplay() {
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
}

}  // namespace

int runWindowed(const AppOptions& given) {
    if (noDisplay()) {
        std::fprintf(stderr,
                     "vantage: no display found. Run the game headless instead, for example\n"
                     "  vantage --headless --frames 600 --report json\n");
        return 2;
    }
    AppOptions options = given;
    // A screenshot needs a last frame.
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 60;
    // A replay is shown at the size it was played at: positions are in pixels.
    // A file that cannot be read is reported when the session starts.
    if (!options.replayFile.empty())
        if (const auto replay = Replay::load(options.replayFile)) {
            options.width = int(replay->screen.x);
            options.height = int(replay->screen.y);
        }
    WindowOptions windowOptions;
    windowOptions.title = Application::displayName();
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.gles = options.gles;
    // Screenshot and scripted runs step like headless ones so what happens does not
    // depend on the machine's speed; they render as fast as they can.
    const bool fixedStep = !options.screenshot.empty() || !options.inputFile.empty();
    windowOptions.vsync = !fixedStep;
    std::string error;
    auto window = SdlWindow::open(windowOptions, error);
    if (!window) return fail(error + " (run with --headless where there is no display)");
    Application::setFullScreen(options.fullscreen);
    // The GL driver's start (LLVM registering itself) runs once: its pages
    // need not stay while the first scene loads.
    ResidentMemory::releaseCleanFilePages();

    // One session after another in the same window: the end panel's REPLAY
    // plays the attempt just kept, and leaving a replay for the menu goes
    // back to the game itself.
    AppOptions current = options;
    int status = 0;
    for (;;) {
        auto session = std::make_unique<Session>(current);
        if (!session->start(error)) {
            fail(error);
            return session->failureStatus();
        }
        auto renderer = std::make_shared<Renderer>(session->engine());
        if (!renderer->ready()) return fail(renderer->error());
        const bool counting = current.report == "json" && renderer->countFragments(true);
        session->engine().services().provide<Renderer>(renderer);
        Session* live = session.get();
        window->setListener([live](const SDL_Event& event) {
            if (auto e = inputEventFromSdl(event)) live->postLive(*e);
        });
        Log::info("renderer: ", Renderer::glRendererName(), window->gles() ? " (OpenGL ES)" : "");

        bool open = true;
        bool keepAwake = true;
        std::optional<AppOptions> next;
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = double(SDL_GetPerformanceFrequency());
        // Frame figures for the report, from the frame after the warm-up on:
        // the first frames load the level and compile shaders.
        constexpr int kWarmUpFrames = 30;
        double frameMs = 0, renderMs = 0, cpuMs = 0, lastCpu = 0, triangles = 0, fragments = 0;
        int measured = 0;
        while (open && !session->finished()) {
            const bool wasFullscreen = window->fullscreen();
            open = window->pollEvents();
            // F11 in the window or a request from the game: the later one wins.
            if (window->fullscreen() != wasFullscreen) {
                Application::setFullScreen(window->fullscreen());
            } else if (Application::fullScreen() != window->fullscreen()) {
                window->setFullscreen(Application::fullScreen());
                Application::setFullScreen(window->fullscreen());
            }
            if (Application::keepScreenOn() != keepAwake) {
                keepAwake = Application::keepScreenOn();
                window->setKeepAwake(keepAwake);
            }
            renderer->setScreenSize(window->drawableWidth(), window->drawableHeight());
            const Uint64 now = SDL_GetPerformanceCounter();
            const float delta = fixedStep ? 1.0f / 60.0f : float(double(now - last) / frequency);
            const double cpuNow = processCpuMs();
            if (session->framesRun() > kWarmUpFrames) {
                frameMs += double(now - last) / frequency * 1000.0;
                cpuMs += cpuNow - lastCpu;
                renderMs += renderer->stats().cpuMs;
                triangles += renderer->stats().triangles;
                fragments += double(renderer->stats().fragments) /
                             (double(renderer->width()) * double(renderer->height()));
                ++measured;
            }
            lastCpu = cpuNow;
            last = now;
            session->frame(std::clamp(delta, 0.0f, 0.25f));
            if (!current.screenshot.empty() && session->finished()) {
                if (!writePng(current.screenshot, renderer->width(), renderer->height(),
                              renderer->readPixels()))
                    status = 1;
            }
            window->swapBuffers();
            if ((next = session->handOver(options))) break;
        }
        window->setListener(nullptr);
        session->engine().services().remove<Renderer>();
        renderer.reset();
        if (!next) {
            if (current.report == "json") {
                auto report = nlohmann::json::parse(session->reportJson());
                if (measured > 0) {
                    report["frame_ms"] = frameMs / measured;
                    report["render_cpu_ms"] = renderMs / measured;
                    // On a busy machine wall time swings; the CPU the frames took much less.
                    report["frame_cpu_ms"] = cpuMs / measured;
                    // What the rasteriser was given: its cost on the calling thread.
                    report["triangles"] = std::lround(triangles / measured);
                    // Screens of pixels shaded, hidden ones too: what the rasteriser's threads pay
                    // for.
                    if (counting) report["screens_shaded"] = fragments / measured;
                }
                std::printf("%s\n", report.dump().c_str());
            }
            return status;
        }
        session.reset();  // its data folder is let go first
        current = std::move(*next);
    }
}

}  // namespace vantage::app

#if defined(__SANITIZE_ADDRESS__)
// The system's display libraries keep a few allocations for the life of the
// process (the D-Bus connection SDL opens); they are not ours to free.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
