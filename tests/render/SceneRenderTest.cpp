#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextRenderer.h"
#include "render/RenderFixture.h"

namespace vantage::test {

class SceneRender : public RenderFixture {
protected:
    // A second camera drawing into `target` over a solid background.
    Camera* mapCamera(std::shared_ptr<Texture> target) {
        GameObject* g = makeCamera(Vec3(0, 0, -5));
        g->setTag("Untagged");
        auto* c = g->getComponent<Camera>();
        c->targetTexture = std::move(target);
        c->clearFlags = CameraClearFlags::SolidColor;
        return c;
    }
    // A camera after the main one that clears depth only and draws layer 9, as
    // the rifle's does.
    Camera* weaponCamera(Vec3 position, Vec3 euler = Vec3(0)) {
        GameObject* g = makeCamera(position, euler);
        g->setTag("Untagged");
        auto* c = g->getComponent<Camera>();
        c->depth = 1;
        c->clearFlags = CameraClearFlags::Depth;
        c->cullingMask = 1 << 9;
        return c;
    }
};

namespace {
bool isRed(Rgb p) {
    return p.r > 200 && p.g + p.b < 60;
}
}  // namespace

// The reference picture: red box ahead, blue floor, a label and a half-filled bar.
TEST_F(SceneRender, BoxFloorLabelAndHalfFilledBar) {
    makeCamera(Vec3(0, 1, -5));
    makeBox(Vec3(0, 1, 0), Color(1, 0, 0));
    GameObject* floor = GameObject::create("Floor");
    auto* r = floor->addComponent<MeshRenderer>();
    r->primitive = Primitive::Plane;
    r->material = unlit(Color(0, 0, 1));

    auto label = TextRenderer::shared().render("KILLS 3/5", true, 28);
    ASSERT_TRUE(label);
    OverlayImage text = OverlayImage::fromRect(
        {10, float(kHeight - 10 - label->height), float(label->width), float(label->height)});
    text.texture = label;
    OverlayImage bar = OverlayImage::fromRect({20, 20, 100, 16});
    bar.color = Color(0, 1, 0);
    bar.fill = OverlayFill::Horizontal;
    bar.fillAmount = 0.5f;
    renderer_->overlay().add(text);
    renderer_->overlay().add(bar);
    renderFrame();

    EXPECT_TRUE(isRed(pixel(kWidth / 2, kHeight / 2)));
    const Rgb bottom = pixel(kWidth / 2, kHeight - 50);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 60);

    int bright = 0;
    for (int y = 10; y < 10 + label->height; ++y)
        for (int x = 10; x < 10 + label->width; ++x) {
            const Rgb p = pixel(x, y);
            bright += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(bright, label->width * label->height / 20) << "label pixels missing";

    const int barRow = kHeight - 28;  // 20..36 from the bottom
    const Rgb filled = pixel(45, barRow), empty = pixel(95, barRow);
    EXPECT_GT(filled.g, 200);
    EXPECT_LT(filled.r + filled.b, 60);
    EXPECT_LT(empty.g, 150) << "bar filled past its half";
}

TEST_F(SceneRender, CullingMaskDecidesWhatACameraDraws) {
    struct Case {
        int mask;
        bool boxSeen;
    };
    for (const Case c : {Case{-1, true}, Case{~(1 << 8), false}, Case{1 << 8, true}}) {
        SCOPED_TRACE(c.mask);
        GameObject* cam = makeCamera(Vec3(0, 0, -5));
        cam->getComponent<Camera>()->cullingMask = c.mask;
        GameObject* box = makeBox(Vec3(0), Color(1, 0, 0), Vec3(1), 8);
        renderFrame();
        EXPECT_EQ(isRed(pixel(kWidth / 2, kHeight / 2)), c.boxSeen);
        engine_->world().destroy(cam);
        engine_->world().destroy(box);
        engine_->frame(0);
    }
}

// The weapon camera clears depth only, so its layer draws over the world.
TEST_F(SceneRender, DepthOnlyCameraDrawsOverTheMainCamera) {
    GameObject* main = makeCamera(Vec3(0, 0, -5));
    main->getComponent<Camera>()->cullingMask = ~(1 << 9);
    makeBox(Vec3(0, 0, -2), Color(0, 0, 1), Vec3(4, 4, 0.5f));
    weaponCamera(Vec3(0, 0, -5));
    makeBox(Vec3(0, 0, 1), Color(1, 0, 0), Vec3(1), 9);
    renderFrame();
    EXPECT_TRUE(isRed(pixel(kWidth / 2, kHeight / 2)));
    const Rgb side = pixel(kWidth / 2 + 60, kHeight / 2);
    EXPECT_GT(side.b, 200) << "the main camera's wall is gone";
}

TEST_F(SceneRender, RenderTextureShowsOnARawImage) {
    GameObject* main = makeCamera(Vec3(0, 50, -5));
    main->getComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    main->getComponent<Camera>()->backgroundColor = Color::black();
    auto target = Texture::makeRenderTarget("map", 64, 64);
    mapCamera(target)->backgroundColor = Color(0, 1, 0);
    makeBox(Vec3(0), Color(1, 0, 0));

    OverlayImage raw = OverlayImage::fromRect({200, 100, 100, 100});
    raw.texture = target;
    renderer_->overlay().add(raw);
    renderFrame();
    // Image spans x 200..300 and rows (from the top) 40..140.
    EXPECT_TRUE(isRed(pixel(250, 90)));
    const Rgb corner = pixel(204, 44);
    EXPECT_GT(corner.g, 200);
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(pixel(100, 90).g, 30) << "the raw image leaked outside its rectangle";
}

// A render-texture camera with a frame interval redraws its picture only that
// often; the texture shows the last one in between.
TEST_F(SceneRender, RenderTextureCameraRedrawsAtItsInterval) {
    makeCamera(Vec3(0, 50, -5));
    auto target = Texture::makeRenderTarget("map", 16, 16);
    Camera* mc = mapCamera(target);
    mc->frameInterval = 3;
    const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};
    // Frames 1 and 4 draw; 2 and 3 keep frame 1's picture.
    const int shown[] = {0, 0, 0, 3};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        mc->backgroundColor = colours[frame];
        renderFrame();
        const auto pixels = renderer_->readTarget(target);
        ASSERT_EQ(pixels.size(), 16u * 16u * 4u);
        const Color& want = colours[shown[frame]];
        EXPECT_EQ(pixels[0], int(want.r * 255));
        EXPECT_EQ(pixels[1], int(want.g * 255));
        EXPECT_EQ(pixels[2], int(want.b * 255));
    }
}

// Round shapes that cover a few pixels are drawn in fewer triangles, and still
// drawn; what covers less than a pixel is left out.
TEST_F(SceneRender, FarRoundShapesUseTheirLowDetailMesh) {
    const auto sphere = Mesh::primitive(Primitive::Sphere);
    const int full = int(sphere->indices.size() / 3),
              low = int(sphere->lowDetail->indices.size() / 3),
              outline = int(sphere->lowDetail->lowDetail->indices.size() / 3);
    struct Case {
        float distance, scale;
        int triangles;
    };
    // 240 pixels high at 60 degrees: a 1 m ball is 42 pixels across at 5 m,
    // 3.5 at 60 m, 2.3 at 90 m and 0.5 at 400 m; a 20 m ball is 69 at 60 m.
    const Case cases[] = {
        {5, 1, full}, {60, 1, low}, {90, 1, outline}, {400, 1, 0}, {60, 20, full}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        GameObject* cam = makeCamera(Vec3(0, 0, -c.distance));
        GameObject* ball = makeBox(Vec3(0), Color(1, 0, 0), Vec3(c.scale));
        ball->getComponent<MeshRenderer>()->primitive = Primitive::Sphere;
        renderFrame();
        EXPECT_EQ(renderer_->stats().triangles, c.triangles);
        EXPECT_EQ(isRed(pixel(kWidth / 2, kHeight / 2)), c.triangles > 0);
        engine_->world().destroy(cam);
        engine_->world().destroy(ball);
        engine_->frame(0);
    }
}

// Boxes are lit once per face from their normals, round shapes per pixel from
// their slope: the two must agree, under rotation, uneven scale and the shear
// of a turned box inside an unevenly scaled parent too.
TEST_F(SceneRender, FacesLitFromNormalsMatchFacesLitFromTheirSlope) {
    makeCamera(Vec3(0, 0, -6));
    GameObject* sun = GameObject::create("Sun");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles(Vec3(35, -50, 0));
    GameObject* parent = GameObject::create("Stretch");
    parent->transform().setLocalScale(Vec3(2.0f, 0.8f, 1.0f));
    GameObject* box = makeBox(Vec3(0), Color::white(), Vec3(0.8f, 2.4f, 1.0f));
    box->transform().setParent(&parent->transform(), false);
    box->transform().setLocalEulerAngles(Vec3(25, 40, 30));
    auto* r = box->getComponent<MeshRenderer>();
    r->material = std::make_shared<Material>();
    r->material->color = Color(0.7f, 0.7f, 0.7f);
    renderFrame();
    const std::vector<uint8_t> fromNormals = pixels_;
    auto slopeBox = std::make_shared<Mesh>(*Mesh::primitive(Primitive::Box));
    slopeBox->normals.clear();
    r->mesh = slopeBox;
    renderFrame();
    ASSERT_EQ(pixels_.size(), fromNormals.size());
    int worst = 0;
    std::set<int> shades;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(pixels_[i + k]) - int(fromNormals[i + k])));
        shades.insert(pixels_[i] / 16);
    }
    EXPECT_LE(worst, 2);
    EXPECT_GE(shades.size(), 3u) << "the faces should be lit differently";
}

// Batched instances keep their own transforms and colours.
TEST_F(SceneRender, InstancesOfOneMeshKeepTheirColours) {
    Camera* cam = makeCamera(Vec3(0, 0, -10))->getComponent<Camera>();
    const Color colours[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
        makeBox(Vec3(float(i - 1) * 2.5f, 0, 0), colours[i], Vec3(1.5f));
    renderFrame();
    EXPECT_EQ(renderer_->stats().instances, 3);
    for (int i = 0; i < 3; ++i) {
        // Where the camera says the box is, its own colour shows.
        const Vec3 s = cam->worldToScreenPoint(Vec3(float(i - 1) * 2.5f, 0, 0));
        const Rgb p = pixel(int(s.x), kHeight - 1 - int(s.y));
        const int channel[3] = {p.r, p.g, p.b};
        EXPECT_GT(channel[i], 200) << i;
        EXPECT_LT(channel[0] + channel[1] + channel[2] - channel[i], 40) << i;
    }
}

// The sky by day and by night is drawn by two shaders: the moon shows under a
// dark zenith, at dusk faintly, and never under a day sky.
TEST_F(SceneRender, MoonShowsOnlyInTheNightSky) {
    struct Case {
        Color top;
        int minBright, maxBright;  // the red channel where the moon stands
    };
    const Case cases[] = {{Color(0, 0, 0.02f), 225, 255},
                          {Color(0.04f, 0.05f, 0.15f), 60, 210},
                          {RenderLook{}.skyTopColor, 0, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top.b);
        GameObject* look = GameObject::create("Look");
        auto* settings = look->addComponent<RenderSettings>();
        settings->skyTopColor = c.top;
        settings->skyHorizonColor = Color(0.08f, 0.12f, 0.25f);
        // Looking straight at the moon.
        GameObject* cam = makeCamera(Vec3(0), Vec3(-24.78f, 22.62f, 0));
        renderFrame();
        const Rgb p = pixel(kWidth / 2, kHeight / 2);
        EXPECT_GE(p.r, c.minBright);
        EXPECT_LE(p.r, c.maxBright);
        engine_->world().destroy(cam);
        engine_->world().destroy(look);
        engine_->frame(0);
    }
}

// An interface that holds still is shown from a kept picture of it; what
// changes shows in the frame it changes, a render target stays live, and what
// lies over it stays over it.
TEST_F(SceneRender, StillInterfaceIsShownFromAKeptPictureOfIt) {
    Camera* main = makeCamera(Vec3(0, 50, -5))->getComponent<Camera>();
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::black();
    auto target = Texture::makeRenderTarget("map", 32, 32);
    Camera* map = mapCamera(target);
    auto label = TextRenderer::shared().render("KILLS 3/5", true, 28);
    ASSERT_TRUE(label);
    Color panel;
    renderer_->setOverlaySource([&](Overlay& out) {
        OverlayImage back = OverlayImage::fromRect({20, 20, 200, 150});
        back.color = panel;
        out.add(back);
        OverlayImage text = OverlayImage::fromRect(
            {30, float(kHeight - 30 - label->height), float(label->width), float(label->height)});
        text.texture = label;
        out.add(text);
        OverlayImage raw = OverlayImage::fromRect({200, 100, 100, 100});
        raw.texture = target;
        out.add(raw);
        OverlayImage star = OverlayImage::fromRect({240, 140, 20, 20});
        star.color = Color(1, 1, 0);
        out.add(star);
    });
    struct Frame {
        Color panel, map;
        bool kept;
    };
    const Frame frames[] = {{Color(1, 1, 1, 0.5f), Color(0, 1, 0), false},
                            {Color(1, 1, 1, 0.5f), Color(0, 0, 1), true},
                            {Color(1, 0, 0, 0.5f), Color(0, 0, 1), false},
                            {Color(1, 0, 0, 0.5f), Color(0, 1, 0), true}};
    std::vector<uint8_t> direct;
    for (const Frame& f : frames) {
        SCOPED_TRACE(&f - frames);
        panel = f.panel;
        map->backgroundColor = f.map;
        renderFrame();
        EXPECT_EQ(renderer_->stats().overlayKept > 0, f.kept);
        const Rgb back = pixel(60, 160), shown = pixel(210, 130), star = pixel(250, 90);
        EXPECT_NEAR(back.r, f.panel.r * 127.5f, 2);
        EXPECT_NEAR(back.g, f.panel.g * 127.5f, 2);
        EXPECT_NEAR(shown.g, f.map.g * 255, 1);
        EXPECT_NEAR(shown.b, f.map.b * 255, 1);
        EXPECT_TRUE(star.r > 250 && star.g > 250 && star.b < 5) << "the star went under the map";
        if (!f.kept) {
            direct = pixels_;
            continue;
        }
        // Away from the live map, the kept picture is the directly drawn one.
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (x >= 200 && x < 300 && y >= 40 && y < 140) continue;
                const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                for (size_t c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(pixels_[i + c]) - int(direct[i + c])));
            }
        EXPECT_LE(worst, 2);
    }
    renderer_->setOverlaySource(nullptr);
}

// The kept interface lives in a texture of only the pieces it covers: panels
// apart, overlapping and see-through, a label, a wash over the whole screen
// with a mark under it, and a live map with a star over it all look as drawn
// directly, and the texture stays under half a screen while the wash shows.
TEST_F(SceneRender, KeptInterfaceInPiecesLooksAsDrawnDirectly) {
    makeCamera(Vec3(0, 1, -5));
    makeBox(Vec3(0, 1, 0), Color(1, 0, 0));
    auto target = Texture::makeRenderTarget("map", 32, 32);
    Camera* map = mapCamera(target);
    map->backgroundColor = Color(0, 0.5f, 1);
    auto label = TextRenderer::shared().render("0 / 7", true, 24);
    ASSERT_TRUE(label);
    struct Case {
        const char* name;
        bool wash, live;
    };
    for (const Case c : {Case{"panels", false, false}, Case{"under a wash", true, false},
                         Case{"with a live map", true, true}}) {
        SCOPED_TRACE(c.name);
        renderer_->setOverlaySource(nullptr);
        renderFrame();  // no interface: nothing kept
        renderer_->setOverlaySource([&](Overlay& out) {
            OverlayImage mark = OverlayImage::fromRect({150, 110, 20, 20});
            mark.color = Color(1, 1, 0, 0.9f);
            if (c.wash) out.add(mark);
            OverlayImage wash = OverlayImage::fromRect({0, 0, float(kWidth), float(kHeight)});
            wash.color = Color(0.8f, 0.05f, 0.05f, 0.3f);
            if (c.wash) out.add(wash);
            const Rect panels[] = {{5, 7, 61, 45}, {40, 30, 50, 50}, {250, 170, 60, 60}};
            for (const Rect& r : panels) {
                OverlayImage panel = OverlayImage::fromRect(r);
                panel.color = Color(0.1f, 0.2f, 0.9f, 0.6f);
                out.add(panel);
            }
            OverlayImage text =
                OverlayImage::fromRect({252, 180, float(label->width), float(label->height)});
            text.texture = label;
            out.add(text);
            if (!c.live) return;
            OverlayImage raw = OverlayImage::fromRect({100, 60, 64, 64});
            raw.texture = target;
            out.add(raw);
            OverlayImage star = OverlayImage::fromRect({120, 80, 10, 10});
            star.color = Color(1, 1, 1, 0.7f);
            out.add(star);
        });
        renderFrame();  // drawn directly: the interface is new
        EXPECT_EQ(renderer_->stats().overlayKept, 0);
        const std::vector<uint8_t> direct = pixels_;
        for (int frame = 0; frame < 2; ++frame) {  // drawn into the layer, then shown from it
            renderFrame();
            EXPECT_GT(renderer_->stats().overlayKept, 0);
            EXPECT_GT(renderer_->stats().overlayLayerPixels, 0);
            EXPECT_LE(renderer_->stats().overlayLayerPixels, kWidth * kHeight / 2);
            int worst = 0;
            for (size_t i = 0; i < pixels_.size(); ++i)
                if (i % 4 != 3) worst = std::max(worst, std::abs(int(pixels_[i]) - int(direct[i])));
            EXPECT_LE(worst, 2) << "frame " << frame;
        }
    }
    renderer_->setOverlaySource(nullptr);
}

// The shaded-pixel count trails by two frames and counts hidden pixels too
// (and the rasteriser's helpers at edges): a box in front of the sky adds about
// its own pixels to the sky's whole screen.
TEST_F(SceneRender, CountsTheFragmentsOfTheFrameBeforeLast) {
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))
        GTEST_SKIP() << "the driver gives no fragment count";
    ASSERT_TRUE(renderer_->countFragments(true));
    makeCamera(Vec3(0, 0, -5));
    GameObject* box = makeBox(Vec3(0), Color(1, 0, 0), Vec3(2));
    box->setActive(false);
    const double screen = double(kWidth) * kHeight;
    double boxPixels = 0;
    renderFrame();
    renderFrame();
    box->setActive(true);
    renderFrame();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            boxPixels += isRed(pixel(x, y)) ? 1 : 0;
    ASSERT_GT(boxPixels, 0);
    const double sky = double(renderer_->stats().fragments);  // two frames back
    EXPECT_NEAR(sky, screen, screen * 0.05);
    renderFrame();
    renderFrame();
    const double added = double(renderer_->stats().fragments) - sky;
    EXPECT_GE(added, boxPixels);
    EXPECT_LE(added, boxPixels * 1.25);
    renderer_->countFragments(false);
}

// Handing the frame to the rasteriser in pieces changes nothing in the
// picture: opaque and see-through things, the sky, a depth-only camera over
// the main one and a render target shown in the interface.
TEST_F(SceneRender, FrameHandedOverInPiecesLooksTheSame) {
    GameObject* main = makeCamera(Vec3(0, 2, -8), Vec3(10, 0, 0));
    main->getComponent<Camera>()->cullingMask = ~(1 << 9);
    for (int i = 0; i < 12; ++i)
        makeBox(Vec3(float(i % 4) * 1.5f - 2.25f, float(i / 4) * 1.2f, float(i % 3)),
                Color(0.2f + 0.06f * float(i), 0.5f, 1.0f - 0.07f * float(i)), Vec3(1.1f));
    GameObject* ball = makeBox(Vec3(0.5f, 1, -3), Color(0, 1, 0, 0.5f), Vec3(1.5f));
    ball->getComponent<MeshRenderer>()->primitive = Primitive::Sphere;
    ball->getComponent<MeshRenderer>()->material->transparent = true;
    weaponCamera(Vec3(0, 2, -8), Vec3(10, 0, 0));
    makeBox(Vec3(0.8f, 1.5f, -6.5f), Color(1, 0, 0), Vec3(0.3f), 9);
    auto target = Texture::makeRenderTarget("map", 64, 64);
    mapCamera(target)->backgroundColor = Color(0, 0.3f, 0);
    OverlayImage raw = OverlayImage::fromRect({10, 10, 80, 80});
    raw.texture = target;
    auto frame = [&](int triangles) {
        renderer_->setFlushTriangles(triangles);
        renderer_->overlay().add(raw);
        renderFrame();
        return pixels_;
    };
    const std::vector<uint8_t> whole = frame(0);
    EXPECT_EQ(renderer_->stats().flushes, 0);
    struct Case {
        int triangles, minFlushes;
    };
    // Every draw, every few, and once for each camera that drew.
    for (const Case c : {Case{1, 5}, Case{30, 3}, Case{1000000, 3}}) {
        EXPECT_EQ(frame(c.triangles), whole) << "every " << c.triangles;
        EXPECT_GE(renderer_->stats().flushes, c.minFlushes) << "every " << c.triangles;
    }
}

// A depth-only camera clears the depth only where it draws, so over the main
// camera's wall its things show wherever they show without the wall: in the
// middle, cut by the view's edge, turned, round, and reaching behind the eye.
TEST_F(SceneRender, DepthOnlyCameraClearsWhereItDraws) {
    GameObject* main = makeCamera(Vec3(0, 0, -5));
    main->getComponent<Camera>()->cullingMask = ~(1 << 9);
    GameObject* wall = makeBox(Vec3(0, 0, -2), Color(0, 0, 1), Vec3(8, 8, 0.5f));
    weaponCamera(Vec3(0, 0, -5));
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        Primitive shape;
    };
    const Case cases[] = {
        {"in the middle", Vec3(0.3f, 0.2f, 0), Vec3(0), Vec3(1), Primitive::Box},
        {"cut by the edge", Vec3(3.6f, -1.2f, 0), Vec3(0), Vec3(1.5f), Primitive::Box},
        {"turned", Vec3(-1, 0.5f, 0), Vec3(30, 45, 10), Vec3(0.4f, 0.4f, 2.5f), Primitive::Box},
        {"round", Vec3(-1.5f, -0.8f, 0), Vec3(0), Vec3(1.2f), Primitive::Sphere},
        {"reaching behind the eye", Vec3(0.6f, -0.4f, -4.6f), Vec3(0), Vec3(0.2f, 0.2f, 2),
         Primitive::Box},
    };
    for (const Case& c : cases) {
        GameObject* item = makeBox(c.position, Color(1, 0, 0), c.scale, 9);
        item->transform().setEulerAngles(c.euler);
        item->getComponent<MeshRenderer>()->primitive = c.shape;
        wall->setActive(false);
        renderFrame();
        const std::vector<uint8_t> alone = pixels_;
        wall->setActive(true);
        renderFrame();
        int shown = 0, lost = 0;
        for (size_t p = 0; p < alone.size(); p += 4) {
            if (alone[p] < 200 || alone[p + 2] > 60) continue;
            ++shown;
            lost += !std::equal(alone.begin() + ptrdiff_t(p), alone.begin() + ptrdiff_t(p + 3),
                                pixels_.begin() + ptrdiff_t(p));
        }
        EXPECT_GT(shown, 50) << c.what;
        EXPECT_EQ(lost, 0) << c.what;
        item->setActive(false);
    }
    // A camera after it that clears nothing draws over the depth it leaves:
    // beside its things, that is cleared too.
    GameObject* overlay = makeCamera(Vec3(0, 0, -5));
    overlay->setTag("Untagged");
    auto* oc = overlay->getComponent<Camera>();
    oc->depth = 2;
    oc->clearFlags = CameraClearFlags::Nothing;
    oc->cullingMask = 1 << 10;
    makeBox(Vec3(0.5f, 0.2f, 0), Color(1, 0, 0), Vec3(0.5f), 9);
    makeBox(Vec3(-2, 1, 0), Color(0, 1, 0), Vec3(1), 10);  // behind the wall
    renderFrame();
    const Vec3 s = main->getComponent<Camera>()->worldToScreenPoint(Vec3(-2, 1, -0.5f));
    EXPECT_GT(pixel(int(s.x), kHeight - 1 - int(s.y)).g, 200);
}

// Flat-faced lit things wholly nearer than the fog's start are drawn without
// the fog's sums, and look as they do with them: near, reaching past the
// start, in the fog, past its end, textured, and with the fog off.
TEST_F(SceneRender, ThingsBeforeTheFogLookTheSameWithoutIt) {
    makeCamera(Vec3(0, 2, -2), Vec3(5, 0, 0));
    GameObject* sun = GameObject::create("Sun");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles(Vec3(35, -50, 0));
    auto* look = GameObject::create("Look")->addComponent<RenderSettings>();
    look->fogStart = 20;
    look->fogEnd = 60;
    auto lit = [&](Vec3 at, Vec3 size, Color color, float turn = 35) {
        GameObject* g = makeBox(at, color, size);
        g->transform().setEulerAngles(Vec3(10, turn, 0));
        g->getComponent<MeshRenderer>()->material->lit = true;
        return g;
    };
    lit(Vec3(-3, 1, 6), Vec3(2), Color(0.9f, 0.3f, 0.2f));  // near
    // Its middle before the start, its far end, in sight, past it.
    lit(Vec3(3, 1, 15), Vec3(1, 2, 20), Color(0.2f, 0.8f, 0.3f), 0);
    lit(Vec3(-8, 2, 38), Vec3(8), Color(0.3f, 0.3f, 0.9f));   // in the fog
    lit(Vec3(10, 4, 80), Vec3(10), Color(0.9f, 0.9f, 0.2f));  // past the end
    GameObject* tex = lit(Vec3(0.5f, 0, 4), Vec3(1), Color::white());
    const uint8_t checks[16] = {255, 255, 255, 255, 40,  40,  40,  255,
                                40,  40,  40,  255, 255, 255, 255, 255};
    tex->getComponent<MeshRenderer>()->material->texture =
        Texture::fromPixels("checks", 2, 2, std::vector<uint8_t>(checks, checks + 16));
    for (const bool fog : {true, false}) {
        look->fog = fog;
        renderer_->setFogFreeNear(false);
        renderFrame();
        const std::vector<uint8_t> fogged = pixels_;
        renderer_->setFogFreeNear(true);
        renderFrame();
        ASSERT_EQ(pixels_.size(), fogged.size());
        int differ = 0;
        for (size_t p = 0; p < pixels_.size(); ++p)
            differ += std::abs(int(pixels_[p]) - int(fogged[p])) > 1;
        EXPECT_EQ(differ, 0) << (fog ? "fog on" : "fog off");
    }
}

// The cameras drawn are the world's as it is in each frame: one made, turned
// off, on again, and moved before another by its depth.
TEST_F(SceneRender, CamerasDrawnFollowTheWorldFromFrameToFrame) {
    makeCamera(Vec3(0, 0, -5))->getComponent<Camera>()->cullingMask = ~(1 << 9);
    makeBox(Vec3(0, 0, 0), Color(0, 0, 1), Vec3(6, 6, 0.5f));
    makeBox(Vec3(0, 0, -1), Color(1, 0, 0), Vec3(1), 9);
    renderFrame();
    EXPECT_GT(pixel(kWidth / 2, kHeight / 2).b, 200) << "the box on layer 9 has no camera yet";
    Camera* sc = weaponCamera(Vec3(0, 0, -5));
    GameObject* second = &sc->gameObject();
    struct Step {
        const char* what;
        bool active;
        float depth;
        bool red;
    };
    for (const Step& step :
         {Step{"made", true, 1, true}, Step{"turned off", false, 1, false},
          Step{"on again", true, 1, true}, Step{"drawn first, then drawn over", true, -1, false}}) {
        second->setActive(step.active);
        sc->depth = step.depth;
        renderFrame();
        const Rgb p = pixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(p.r > 200 && p.b < 60, step.red) << step.what;
    }
}

}  // namespace vantage::test
