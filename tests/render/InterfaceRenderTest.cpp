#include <gtest/gtest.h>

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

}  // namespace vantage::test
