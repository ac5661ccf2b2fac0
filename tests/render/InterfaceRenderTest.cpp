#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "engine/core/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "render/RenderFixture.h"

namespace vantage::test {

class InterfaceRender : public RenderFixture {
protected:
    // An element centred at `centre` (pixels from the bottom-left) of `size`.
    GameObject* element(const char* name, Vec2 centre, Vec2 size) {
        GameObject* g = GameObject::create(name, &canvas_->transform());
        auto* r = g->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = Vec2(0, 0);
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return g;
    }
    void makeCanvas() {
        canvas_ = GameObject::create("Canvas");
        canvas_->addComponent<Canvas>();
    }
    GameObject* canvas_ = nullptr;
};

// The canvases' draw lists reach the screen: a label, a half-filled bar, and a
// raw image showing what the map camera renders.
TEST_F(InterfaceRender, LabelFilledBarAndMapCameraOnARawImage) {
    GameObject* main = makeCamera(Vec3(0, 50, -5));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color::black();
    GameObject* mapCam = makeCamera(Vec3(0, 0, -5));
    mapCam->setTag("Untagged");
    auto* mc = mapCam->getComponent<Camera>();
    mc->targetTexture = Assets::get<Texture>("MinimapRT");
    ASSERT_TRUE(mc->targetTexture);
    mc->clearFlags = CameraClearFlags::SolidColor;
    mc->backgroundColor = Color(0, 1, 0);
    makeBox(Vec3(0), Color(1, 0, 0));

    makeCanvas();
    auto* text = element("Label", {80, 200}, {140, 40})->addComponent<Text>();
    text->text = "TIME 59";
    text->fontSize = 28;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    auto* bar = element("Bar", {80, 40}, {120, 20})->addComponent<Image>();
    bar->sprite = Assets::get<Sprite>("white");
    ASSERT_TRUE(bar->sprite) << "generated sprites are sprite assets";
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    bar->color = Color(0, 0, 1);
    element("Map", {250, 120}, {100, 100})->addComponent<RawImage>()->renderTexture = "MinimapRT";
    renderFrame();

    int bright = 0;  // label rect: x 10..150, rows 20..60 from the top
    for (int y = 20; y < 60; ++y)
        for (int x = 10; x < 150; ++x) {
            const Rgb p = pixel(x, y);
            bright += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(bright, 150) << "the label is missing";

    const int barRow = kHeight - 40;
    EXPECT_GT(pixel(40, barRow).b, 200) << "filled half";
    EXPECT_LT(pixel(120, barRow).b, 40) << "empty half";

    const Rgb mapCentre = pixel(250, kHeight - 120), mapCorner = pixel(205, kHeight - 165);
    EXPECT_GT(mapCentre.r, 200);
    EXPECT_GT(mapCorner.g, 200);
    EXPECT_LT(mapCorner.r, 60);
}

// A camera's picture shown smaller than its target is drawn at the shown size
// from the camera's next drawing, the last picture showing meanwhile; never
// larger than it was made, and a few pixels either way change nothing.
TEST_F(InterfaceRender, RenderTargetsAreDrawnAtTheSizeTheyAreShown) {
    GameObject* main = makeCamera(Vec3(0, 50, -5));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color::black();
    auto target = Texture::makeRenderTarget("fitted", 64, 48);
    Assets::add<Texture>("fitted", target);
    GameObject* mapCam = makeCamera(Vec3(0, 0, -5));
    mapCam->setTag("Untagged");
    auto* mc = mapCam->getComponent<Camera>();
    mc->targetTexture = target;
    mc->clearFlags = CameraClearFlags::SolidColor;
    mc->backgroundColor = Color(0, 1, 0);
    mc->frameInterval = 3;
    makeCanvas();
    GameObject* map = element("Map", {120, 120}, {64, 48});
    map->addComponent<RawImage>()->renderTexture = "fitted";
    struct Case {
        Vec2 shown;
        int width, height;  // the target's, once fitted
    };
    const Case cases[] = {{{32, 20}, 32, 20},
                          {{62, 46}, 62, 46},
                          {{64, 47}, 62, 46},  // a few pixels: not worth a new target
                          {{200, 100}, 64, 48},
                          {{40, 44}, 40, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.shown.x)) + "x" + std::to_string(int(c.shown.y)));
        map->getComponent<RectTransform>()->sizeDelta = c.shown;
        for (int frame = 0; frame < 4; ++frame) {
            renderFrame();
            const Rgb p = pixel(120, kHeight - 120);
            EXPECT_TRUE(p.g > 250 && p.r < 5 && p.b < 5) << "frame " << frame << " showed no map";
        }
        EXPECT_EQ(target->width, c.width);
        EXPECT_EQ(target->height, c.height);
    }
}

TEST_F(InterfaceRender, ShapeSpritesDrawWithoutArtwork) {
    GameObject* main = makeCamera(Vec3(0));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color::black();
    makeCanvas();
    auto* panel = element("Panel", {160, 120}, {200, 120})->addComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "card";
    sprite->shape = "roundedRect";
    sprite->cornerRadius = 20;
    panel->sprite = sprite;
    panel->color = Color(1, 0.7f, 0.1f);
    renderFrame();
    const Rgb inside = pixel(160, 120), corner = pixel(62, 62), edge = pixel(62, 120);
    EXPECT_GT(inside.r, 200);
    EXPECT_GT(inside.g, 130);
    EXPECT_LT(corner.r, 40) << "corners are rounded";
    EXPECT_GT(edge.r, 200) << "the straight edge is filled";
}

// Generated pictures, text and run-time pictures keep no CPU copy once on the
// GPU, and a renderer made afresh (as after a lost GL context) draws the same
// frame from their sources.
TEST_F(InterfaceRender, UploadedPicturesKeepNoCopyAndComeBackForANewContext) {
    GameObject* main = makeCamera(Vec3(0));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color(0.2f, 0.3f, 0.4f);
    makeCanvas();
    element("Scope", {160, 120}, {320, 135})->addComponent<Image>()->sprite =
        Assets::get<Sprite>("scope");
    auto* text = element("Label", {80, 200}, {140, 40})->addComponent<Text>();
    text->text = "KILLS 3";
    text->fontSize = 24;
    auto picture = std::make_shared<Picture>();
    picture->name = "checks";
    picture->width = picture->height = 8;
    for (int i = 0; i < 64; ++i)
        picture->rgba.insert(picture->rgba.end(), {uint8_t((i + i / 8) % 2 * 255), 40, 90, 255});
    element("Picture", {270, 50}, {64, 64})->addComponent<RawImage>()->texture = picture;
    renderFrame();
    const std::vector<uint8_t> first = pixels_;

    auto scope = Assets::get<Texture>("scope");
    EXPECT_TRUE(scope->pixels.empty()) << "the scope's CPU copy is kept";
    EXPECT_EQ(picture->rgba.size(), 64u * 4) << "the picture itself is left alone";
    EXPECT_EQ(scope->pixel(2, 2).a, 1.0f) << "remade for a reader";

    engine_->services().remove<Renderer>();
    renderer_ = std::make_shared<Renderer>(*engine_);
    engine_->services().provide<Renderer>(renderer_);
    renderer_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
    renderFrame();
    ASSERT_EQ(pixels_.size(), first.size());
    EXPECT_TRUE(pixels_ == first) << "the fresh renderer drew another picture";
}

// Grey and white pictures go to the GPU as grey and alpha, or alpha alone, and
// must draw as the same picture kept in RGBA does. Each is drawn beside a copy
// that one clear coloured pixel in a corner keeps in RGBA, at its size and
// three times larger (filtered), with odd widths for the packed rows.
TEST_F(InterfaceRender, PicturesKeptInFewerChannelsDrawAsTheirRgbaCopies) {
    GameObject* main = makeCamera(Vec3(0));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color(0.2f, 0.5f, 0.8f);
    using Texel = std::array<uint8_t, 4>;
    struct Case {
        const char* name;
        GpuCache::TexelLayout layout;
        std::function<Texel(int, int)> texel;
    };
    const std::vector<Case> cases = {
        {"grey", GpuCache::TexelLayout::GreyAlpha,
         [](int x, int y) {
             const auto g = uint8_t(x * 29 + y * 53);
             return Texel{g, g, g, uint8_t(y == 3 ? 255 : x * 37 + y * 11)};
         }},
        {"white", GpuCache::TexelLayout::WhiteAlpha,
         [](int x, int y) {
             return Texel{255, 255, 255, uint8_t(x == 4 ? 255 : x * 41 + y * 23)};
         }},
        {"colour", GpuCache::TexelLayout::Rgba,
         [](int x, int y) {
             return Texel{uint8_t(x * 28), 90, uint8_t(y * 36), 200};
         }},
    };
    constexpr int kW = 9, kH = 7, kScale = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Texel t = c.texel(x, y);
                rgba.insert(rgba.end(), t.begin(), t.end());
            }
        std::vector<uint8_t> forced = rgba;
        forced[0] = 250, forced[1] = 10, forced[2] = 40, forced[3] = 0;  // top-left
        EXPECT_EQ(GpuCache::texelLayout(rgba), c.layout);
        EXPECT_EQ(GpuCache::texelLayout(forced), GpuCache::TexelLayout::Rgba);
        const auto packed = Texture::fromPixels("packed", kW, kH, rgba);
        const auto plain = Texture::fromPixels("plain", kW, kH, forced);
        for (const auto& t : {packed, plain})
            t->mipmaps = true;
        // Bottom-left corners: each picture at its size, then scaled.
        const Vec2 at[2] = {{10, 10}, {40, 10}}, scaledAt[2] = {{10, 60}, {60, 60}};
        renderer_->setOverlaySource([&](Overlay& out) {
            for (int i = 0; i < 2; ++i) {
                const auto& t = i == 0 ? packed : plain;
                OverlayImage image = OverlayImage::fromRect({at[i].x, at[i].y, kW, kH});
                image.texture = t;
                out.add(image);
                image = OverlayImage::fromRect(
                    {scaledAt[i].x, scaledAt[i].y, kW * kScale, kH * kScale});
                image.texture = t;
                out.add(image);
            }
        });
        renderFrame();
        const auto compare = [&](Vec2 a, Vec2 b, int w, int h, int skip) {
            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (x < skip && y < skip) continue;  // near the clear coloured pixel
                    const int row = kHeight - int(a.y) - h + y;
                    const Rgb p = pixel(int(a.x) + x, row);
                    const Rgb q = pixel(int(b.x) + x, kHeight - int(b.y) - h + y);
                    differing += std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 ||
                                 std::abs(p.b - q.b) > 1;
                }
            return differing;
        };
        EXPECT_EQ(compare(at[0], at[1], kW, kH, 1), 0);
        EXPECT_EQ(compare(scaledAt[0], scaledAt[1], kW * kScale, kH * kScale, 2 * kScale), 0);
        EXPECT_NE(pixel(12, kHeight - 14).b, pixel(200, 200).b) << "nothing drawn";
    }
    renderer_->setOverlaySource(nullptr);
}

// A mipmapped picture shown larger than it is draws exactly as its copy
// without mipmaps (the magnified sampling skips the level choice); shown
// smaller it still averages its mipmaps, where the copy aliases.
TEST_F(InterfaceRender, MagnifiedPicturesDrawAsWithoutMipmapsAndShrunkOnesStillAverage) {
    GameObject* main = makeCamera(Vec3(0));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color(0.2f, 0.5f, 0.8f);
    constexpr int kSize = 32;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t v = (x + y) % 2 ? 255 : 0;  // a one-texel checkerboard
            rgba.insert(rgba.end(), {v, uint8_t(x * 8), 80, uint8_t(128 + y * 4)});
        }
    const auto mipmapped = Texture::fromPixels("mipmapped", kSize, kSize, rgba);
    mipmapped->mipmaps = true;
    const auto plain = Texture::fromPixels("plain", kSize, kSize, rgba);
    struct Case {
        const char* name;
        int size;  // on screen
        bool same;
    };
    for (const Case c : {Case{"magnified", 100, true}, Case{"shrunk", 11, false}}) {
        SCOPED_TRACE(c.name);
        const Vec2 at[2] = {{10, 10}, {150, 10}};
        renderer_->setOverlaySource([&](Overlay& out) {
            for (int i = 0; i < 2; ++i) {
                OverlayImage image =
                    OverlayImage::fromRect({at[i].x, at[i].y, float(c.size), float(c.size)});
                image.texture = i == 0 ? mipmapped : plain;
                out.add(image);
            }
        });
        for (int frame = 0; frame < 2; ++frame) {  // drawn directly, then into the layer
            SCOPED_TRACE(frame);
            renderFrame();
            int worst = 0;
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x) {
                    const int row = kHeight - 10 - c.size + y;
                    const Rgb p = pixel(10 + x, row), q = pixel(150 + x, row);
                    worst = std::max(worst, std::abs(p.r - q.r));
                }
            if (c.same)
                EXPECT_LE(worst, 1);
            else
                EXPECT_GT(worst, 40) << "the shrunk picture lost its mipmaps";
        }
    }
    renderer_->setOverlaySource(nullptr);
}

// Big pictures are drawn by their cells, the clear ones left out and the plain
// ones as colour without reading the texture, and the smooth vignette as its
// colours across a mesh: the hit's washes, the scope and its flash look as they
// do sampled whole, over a scene and drawn directly or from the kept layer; a
// picture shown small is never cut.
TEST_F(InterfaceRender, BigPicturesDrawnByTheirCellsLookAsSampledWhole) {
    GameObject* main = makeCamera(Vec3(0, 0, -4));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color(0.2f, 0.5f, 0.8f);
    for (int i = -2; i <= 2; ++i)
        makeBox(Vec3(float(i) * 0.8f, float(i % 2) * 0.5f, 0),
                Color(0.9f, 0.4f + 0.1f * float(i), 0.1f));
    makeCanvas();
    const Color wound(0.8f, 0.05f, 0.05f, 0.45f);
    struct Case {
        const char* sprite;
        Vec2 size;  // 0: the whole screen
        Color color;
        bool cut;  // some cells are left out or drawn plain
        // Steps of a channel: the mesh blends linearly where the texture is
        // sampled bilinearly.
        int within = 1;
    };
    const Case cases[] = {
        {"vignette", Vec2(0), wound, true, 2},
        {"panel", Vec2(0), wound, true},
        {"white", Vec2(0), wound, true},
        {"scope", Vec2(500 * 2560.0f / 1080.0f, 500), Color::white(), true},
        // Shown at under half its size a picture is never cut:
        // mipmaps further down blur past the cells' guard.
        {"scope", Vec2(kHeight * 2560.0f / 1080.0f, kHeight), Color::white(), false},
        {"scope_flash", Vec2(300), Color::white(), true},
        {"vignette", Vec2(90, 60), wound, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        GameObject* g = GameObject::create(c.sprite, &canvas_->transform());
        auto* r = g->addComponent<RectTransform>();
        r->anchorMin = c.size == Vec2(0) ? Vec2(0) : Vec2(0.5f);
        r->anchorMax = c.size == Vec2(0) ? Vec2(1) : Vec2(0.5f);
        r->sizeDelta = c.size;
        auto* image = g->addComponent<Image>();
        image->sprite = Assets::get<Sprite>(c.sprite);
        image->color = c.color;
        const auto texture = Assets::get<Texture>(c.sprite);
        ASSERT_TRUE(texture);
        ASSERT_FALSE(texture->cells.empty()) << "a sprite without cells";
        std::vector<uint8_t> pictures[2][2];  // cut or whole; direct, then kept
        float sampled[2] = {0, 0};
        const auto cells = texture->cells;
        const int grid = texture->grid;
        for (int whole = 0; whole < 2; ++whole) {
            if (whole) {
                texture->cells.clear();
                texture->grid = 0;
            }
            // The pixels drawn reading the texture.
            renderer_->setOverlaySource([&](const Overlay& out) {
                sampled[whole] = 0;
                for (const Overlay::Batch& b : out.batches())
                    for (size_t v = b.first; b.texture && v + 2 < b.first + b.count; v += 3) {
                        const Vec2 e = out.vertices()[v + 1].position - out.vertices()[v].position;
                        const Vec2 f = out.vertices()[v + 2].position - out.vertices()[v].position;
                        sampled[whole] += std::abs(e.x * f.y - e.y * f.x) * 0.5f;
                    }
            });
            for (int frame = 0; frame < 2; ++frame) {
                renderFrame();
                pictures[whole][frame] = pixels_;
            }
        }
        texture->cells = cells;
        texture->grid = grid;
        renderer_->setOverlaySource(nullptr);
        if (c.cut)
            EXPECT_LT(sampled[0], sampled[1] * 0.9f) << "drawn whole: its cells went unused";
        else
            EXPECT_EQ(sampled[0], sampled[1]) << "a small picture was cut";
        for (int frame = 0; frame < 2; ++frame) {
            int worst = 0;
            for (size_t i = 0; i < pixels_.size(); ++i)
                if (i % 4 != 3)
                    worst =
                        std::max(worst, std::abs(pictures[0][frame][i] - pictures[1][frame][i]));
            EXPECT_LE(worst, c.within) << (frame ? "from the layer" : "directly");
        }
        g->setActive(false);
    }
}

}  // namespace vantage::test
