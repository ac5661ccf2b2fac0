// Frame cost of a level-sized scene: 300 meshes (primitives and composite
// parts), a main and a weapon camera, and 50 interface images, at 1280 x 720;
// then the same through the scope, and under a hit's full-screen wash.
#include <benchmark/benchmark.h>

#include <memory>

#include "FrameBench.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace vantage {
namespace {

// Needs a live Engine, and Random seeded beforehand if the layout is to repeat. One ground plane,
// 290 scattered things and 9 rifle parts make up the 300 meshes.
void buildScene() {
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(Vec3(0, 25, -30));
    cam->transform().setEulerAngles(Vec3(25, 0, 0));
    // Bit 9 is the rifle's layer. This mask has every bit but that one and the weapon camera's
    // mask has nothing else, so a rifle part is drawn by one camera and not by both.
    cam->addComponent<Camera>()->cullingMask = ~(1 << 9);
    GameObject* weapon = GameObject::create("Weapon Camera", &cam->transform());
    auto* wc = weapon->addComponent<Camera>();
    wc->depth = 1;
    // Clearing depth alone keeps the main camera's picture behind the rifle, while the scene's
    // depth values can no longer cut into the gun.
    wc->clearFlags = CameraClearFlags::Depth;
    wc->cullingMask = 1 << 9;
    wc->fieldOfView = 32;
    GameObject::create("Sun")->addComponent<Light>()->transform().setEulerAngles(Vec3(35, -50, 0));

    GameObject* ground = GameObject::create("Ground");
    ground->transform().setLocalScale(Vec3(30, 1, 30));
    ground->addComponent<MeshRenderer>()->primitive = Primitive::Plane;
    const Primitive kinds[] = {Primitive::Box, Primitive::Sphere, Primitive::Capsule,
                               Primitive::Cylinder};
    // The kinds take turns by i % 4, so 290 things give 73 boxes, 73 spheres, 72 capsules and 72
    // cylinders.
    for (int i = 0; i < 290; ++i) {
        GameObject* g = GameObject::create("Thing");
        g->transform().setPosition(Vec3(Random::range(-40.0f, 40.0f), Random::range(0.0f, 12.0f),
                                        Random::range(0.0f, 120.0f)));
        g->transform().setEulerAngles(Vec3(0, Random::range(0.0f, 360.0f), 0));
        // A single random number fills all three axes, so a thing grows evenly and a sphere stays
        // a sphere.
        g->transform().setLocalScale(Vec3(Random::range(0.5f, 6.0f)));
        auto* r = g->addComponent<MeshRenderer>();
        r->primitive = kinds[i % 4];
        r->color = Color(Random::value(), Random::value(), Random::value());
    }
    // The rifle in front of the weapon camera.
    for (int i = 0; i < 9; ++i) {
        GameObject* part = GameObject::create("Rifle", &weapon->transform());
        part->setLayer(9);
        // The parts step away from the camera by 0.08, from z = 0.5 to z = 1.14. Their depth scale
        // of 0.1 is larger than the step.
        part->transform().setLocalPosition(Vec3(0.25f, -0.2f, 0.5f + 0.08f * float(i)));
        part->transform().setLocalScale(Vec3(0.05f, 0.07f, 0.1f));
        part->addComponent<MeshRenderer>()->color = Color(0.2f, 0.2f, 0.22f);
    }
}

// A heads-up display through the real interface path: 40 images, 10 texts.
void buildInterface() {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    // With both anchors on the one corner, sizeDelta is the element's whole size and
    // anchoredPosition is measured from that corner.
    auto element = [canvas](Vec2 centre, Vec2 size) {
        GameObject* g = GameObject::create("Element", &canvas->transform());
        auto* r = g->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = Vec2(0, 0);
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return g;
    };
    for (int i = 0; i < 40; ++i) {
        // Ten columns by four rows, 120 apart with elements 110 wide, which leaves gaps of 10. For
        // i = 23 the column is 3 and the row 2, so the centre is (435, 315). The last column ends
        // at 1210, inside a width of 1280.
        auto* image = element({float(75 + (i % 10) * 120), float(75 + (i / 10) * 120)}, {110, 110})
                          ->addComponent<Image>();
        image->sprite = Assets::get<Sprite>(i % 2 ? "button" : "coin");
        image->imageType = i % 2 ? ImageType::Sliced : ImageType::Simple;
        image->color = Color(1, 1, 1, 0.8f);
        // This comes after the odd and even choice and overrides it for i = 0, 5, ... 35. The mix
        // is therefore 16 sliced, 16 simple and 8 radially filled images.
        if (i % 5 == 0) {
            image->imageType = ImageType::Filled;
            image->fillMethod = FillMethod::Radial360;
            image->setFillAmount(0.7f);
        }
    }
    for (int i = 0; i < 10; ++i) {
        auto* text = element({float(100 + i * 120), 660}, {118, 40})->addComponent<Text>();
        // The number makes the ten strings differ, so no two of the texts are the same.
        text->text = "Kills " + std::to_string(i) + "/10";
        text->fontSize = 24;
        text->fontStyle = FontStyle::Bold;
    }
}

// What a frame adds over the plain view: the scope (its picture over the
// screen, the view narrowed as the first rifle zooms), or a hit's wash
// shown as being shot tints it: a light, a bad and a grave wound.
enum class Extra { None, Scope, Vignette, Panel, White };

// Makes a canvas and one child of the same name, and returns the child, ready for an Image.
// Anchors on opposite corners with a zero sizeDelta make the child exactly as large as its canvas,
// whatever the screen size. Sorting order 1 is meant to lay it over the heads-up display.
GameObject* fullScreen(const char* name) {
    GameObject* canvas = GameObject::create(name);
    canvas->addComponent<Canvas>()->sortingOrder = 1;
    GameObject* g = GameObject::create(name, &canvas->transform());
    auto* r = g->addComponent<RectTransform>();
    r->anchorMin = Vec2(0);
    r->anchorMax = Vec2(1);
    r->sizeDelta = Vec2(0);
    return g;
}

// Call it after the main camera has been made: the scope case changes that camera's view as well
// as adding an image. `height` is the drawable height in pixels and matters to the scope alone.
void addExtra(Extra extra, int height) {
    if (extra == Extra::None) return;
    GameObject* g = fullScreen("Extra");
    auto* image = g->addComponent<Image>();
    if (extra == Extra::Scope) {
        // As the HUD places it: 2560 x 1080 round the middle, as tall as the screen.
        auto* r = g->getComponent<RectTransform>();
        // Pulling both anchors to the middle turns sizeDelta from a margin into the full size. At
        // a height of 720 the width is 720 * 2560 / 1080, about 1707, so the picture runs some 213
        // past either side of a 1280 wide screen.
        r->anchorMin = r->anchorMax = Vec2(0.5f);
        r->sizeDelta = Vec2(float(height) * 2560.0f / 1080.0f, float(height));
        image->sprite = Assets::get<Sprite>("scope");
        Camera* eye = Camera::main();
        eye->fieldOfView = 8.5f;
        eye->transform().setEulerAngles(Vec3(8, 4, 0));
        // Leaves before the red tint below, so the scope keeps the image's default colour.
        return;
    }
    const char* sprite = extra == Extra::Vignette ? "vignette"
                         : extra == Extra::Panel  ? "panel"
                                                  : "white";
    image->sprite = Assets::get<Sprite>(sprite);
    image->color = Color(0.8f, 0.05f, 0.05f, 0.45f);
}

// Builds the whole scene, warms it up, times it and then reads the renderer's counters. The locals
// go in reverse order, so the window is still there while the renderer and the engine are torn
// down.
void renderFrame(benchmark::State& state, Extra extra) {
    auto window = bench::openFrameWindow(state);
    if (!window) return;
    Engine engine;
    // A fixed seed gives the same places, sizes and colours on each call, so the plain, scoped and
    // hit variants are timed on one and the same scene.
    Random::seed(7);
    auto renderer = std::make_shared<Renderer>(engine);
    if (!renderer->ready()) {
        state.SkipWithError(renderer->error().c_str());
        return;
    }
    renderer->setScreenSize(window->drawableWidth(), window->drawableHeight());
    const bool counting = renderer->countFragments(true);
    buildScene();
    buildInterface();
    addExtra(extra, window->drawableHeight());
    // These frames and the swap run before the clock starts, which keeps first-use work such as
    // loading assets out of the timings.
    engine.runFrames(3);
    window->swapBuffers();
    bench::timeFrames(state, *window, *renderer, [&] { engine.frame(1.0f / 60.0f); });
    state.counters["triangles"] = renderer->stats().triangles;
    state.counters["occluded"] = renderer->stats().occluded;
    state.counters["interface"] = renderer->stats().overlayImages;
    state.counters["interfaceKept"] = renderer->stats().overlayKept;
    // Without fragment counting the counter is left out rather than shown as a misleading zero.
    // The value is in whole screens: at 1280 x 720, 1,843,200 fragments read as 2.0.
    if (counting)
        state.counters["screensShaded"] = double(renderer->stats().fragments) /
                                          (double(renderer->width()) * double(renderer->height()));
    state.SetLabel(Renderer::glRendererName());
}

void BM_RenderFrame(benchmark::State& state) {
    renderFrame(state, Extra::None);
}
// Real time is used because a frame may spend much of its time waiting for the graphics driver,
// which the processor time of this thread would not show.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderScoped(benchmark::State& state) {
    renderFrame(state, Extra::Scope);
}
BENCHMARK(BM_RenderScoped)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// 0 the light wound's vignette, 1 the bad one's panel, 2 the grave one's white.
void BM_RenderHitFlash(benchmark::State& state) {
    // Relies on Vignette, Panel and White standing next to each other in Extra, in that order:
    // argument 1 gives 2 + 1 = 3, which is Panel. Reordering the enum would change what is
    // measured.
    renderFrame(state, Extra(int(Extra::Vignette) + int(state.range(0))));
}
BENCHMARK(BM_RenderHitFlash)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The hit's wash alone over a plain screen, as the interface draws it (1) and
// sampled whole over the screen (0): what its cells save the rasteriser.
void BM_HitFlashWash(benchmark::State& state) {
    auto window = bench::openFrameWindow(state);
    if (!window) return;
    Engine engine;
    auto renderer = std::make_shared<Renderer>(engine);
    if (!renderer->ready()) {
        state.SkipWithError(renderer->error().c_str());
        return;
    }
    renderer->setScreenSize(window->drawableWidth(), window->drawableHeight());
    GameObject* eye = GameObject::create("Main Camera");
    eye->setTag("MainCamera");
    auto* camera = eye->addComponent<Camera>();
    // A flat background and no meshes leave the wash as nearly the whole cost of the frame.
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.3f, 0.4f, 0.5f);
    const Extra extra = Extra(int(Extra::Vignette) + int(state.range(0)));
    addExtra(extra, window->drawableHeight());
    // Has to name the same sprite that addExtra picks, or the texture changed below would not be
    // the one on screen.
    const char* sprite = extra == Extra::Vignette ? "vignette"
                         : extra == Extra::Panel  ? "panel"
                                                  : "white";
    const auto texture = Assets::get<Texture>(sprite);
    // Copies, taken before the originals are cleared, so they can be put back afterwards.
    const auto cells = texture->cells;
    const int grid = texture->grid;
    // Done ahead of the warm-up frames, so the timed frames and the ones before them take the same
    // drawing path.
    if (state.range(1) == 0) {
        texture->cells.clear();
        texture->grid = 0;
    }
    engine.runFrames(3);
    window->swapBuffers();
    bench::timeFrames(state, *window, *renderer, [&] { engine.frame(1.0f / 60.0f); });
    // The texture comes from the asset store and may be handed out again, so a later run has to
    // find its cells as they were.
    texture->cells = cells;
    texture->grid = grid;
}
// The product of both lists gives six runs: three sprites, each with its cells cleared and with
// them kept.
BENCHMARK(BM_HitFlashWash)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
}  // namespace vantage

BENCHMARK_MAIN();
