#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Session.h"
#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/level/UIcontrol.h"
#include "render/RenderFixture.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

class ScopeRender : public RenderFixture {
protected:
    // Renders the current frame the way the world was always drawn and the
    // way it is now, and requires the same picture.
    void expectSamePicture(Renderer& renderer, const std::string& what) {
        // Twice: the second shows the still interface from its kept layer, as
        // the other way will.
        renderer.setDrawOnlyWhereSeen(false);
        renderer.render();
        renderer.render();
        const auto whole = renderer.readPixels();
        wholeView_ = renderer.stats().viewPixels;
        renderer.setDrawOnlyWhereSeen(true);
        renderer.render();
        seen_ = renderer.readPixels();
        seenWidth_ = renderer.width();
        seenView_ = renderer.stats().viewPixels;
        ASSERT_EQ(whole.size(), seen_.size());
        int differ = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            differ += whole[i] != seen_[i];
        EXPECT_EQ(differ, 0) << what;
        window_->swapBuffers();
    }
    // Pixel of the last picture drawn the new way, (0, 0) at the top-left.
    Rgb seenPixel(int x, int y) const {
        const size_t i = (size_t(y) * size_t(seenWidth_) + size_t(x)) * 4;
        return {seen_[i], seen_[i + 1], seen_[i + 2]};
    }
    std::vector<uint8_t> seen_;
    int seenWidth_ = 0;
    int64_t wholeView_ = 0, seenView_ = 0;
};

// The shipped level 3 through the scope: drawing the world only inside the
// scope's opening leaves the picture as it was, the round view and the black
// round it, over the city, the sky and the street below.
TEST_F(ScopeRender, ShippedLevelThroughTheScopeLooksTheSame) {
    // A wide screen, as phones are: the scope covers it only at 2.37:1 or narrower.
    const int width = window_->drawableWidth(), height = width * 9 / 16;
    const auto level = startShippedLevel(3, width, height);
    ASSERT_TRUE(level);
    app::Session& session = *level->session;
    const auto& renderer = level->renderer;
    for (int i = 0; i < 10; ++i) {
        session.frame(1.0f / 60.0f);
        window_->swapBuffers();
    }
    game::UIcontrol* ui = game::UIcontrol::Obj.get();
    ASSERT_TRUE(ui && ui->Sniperscope);
    for (Camera* c : Camera::allCameras())
        c->frameInterval = 1;
    Camera* eye = Camera::main();
    ASSERT_TRUE(eye);
    const Quat start = eye->transform().rotation();
    struct View {
        const char* what;
        Vec3 turn;
    };
    const View views[] = {{"over the city", Vec3(5, -10, 0)},
                          {"at the sky", Vec3(-30, 0, 0)},
                          {"down on the street", Vec3(35, 0, 0)},
                          {"turned round", Vec3(2, 150, 0)}};
    int occluded = 0;
    for (const View& v : views) {
        session.frame(1.0f / 60.0f);
        window_->swapBuffers();
        eye->transform().setRotation(start * quatFromEuler(v.turn));
        eye->fieldOfView = 6;
        ui->Sniperscope->setEnabled(true);
        seen_.clear();
        expectSamePicture(*renderer, v.what);
        if (seen_.empty()) continue;
        // Round the opening the scope is black, beside the circle and in the
        // corners of the box round it, where the world is still drawn.
        const int middle = width / 2, r = int(0.47f * float(height));
        for (const auto& [x, y] : {std::pair{middle - r + 3, 3},
                                   {middle - r - 15, height / 2},
                                   {middle + r + 8, height / 3}}) {
            const Rgb p = seenPixel(x, y);
            EXPECT_TRUE(p.r < 3 && p.g < 3 && p.b < 3) << v.what << " at " << x << "," << y;
        }
        occluded += renderer->stats().occluded;
        EXPECT_LT(double(seenView_), 0.6 * double(wholeView_)) << v.what;
        EXPECT_GT(double(seenView_), 0.4 * double(wholeView_)) << v.what;
    }
    EXPECT_GT(occluded, 0) << "nothing hidden: the culler's narrower view went untried";
}

// Only a picture that covers the whole screen, opaque and upright, leaves the
// world undrawn round its opening; drawn over or under other pictures, the
// picture is the same.
TEST_F(ScopeRender, OnlyAWholeOpaqueUprightCoverNarrowsTheView) {
    makeCamera(Vec3(0, 1, -6))->getComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
    for (int i = -3; i <= 3; ++i)
        makeBox(Vec3(float(i) * 1.5f, float(i % 2), 2), Color(0.9f, 0.3f + 0.1f * float(i), 0.2f));
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    auto image = [&](const char* sprite, Vec2 size, Color color, float angle = 0) {
        GameObject* g = GameObject::create(sprite, &canvas->transform());
        auto* r = g->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = Vec2(0.5f);
        r->sizeDelta = size;
        g->transform().setEulerAngles(Vec3(0, 0, angle));
        auto* i = g->addComponent<Image>();
        i->sprite = Assets::get<Sprite>(sprite);
        i->color = color;
        return g;
    };
    // Under the scope and over it: a panel across the opening's edge.
    image("panel", Vec2(200, 60), Color(1, 1, 1, 0.8f));
    GameObject* scope = image("scope", Vec2(kHeight * 2560.0f / 1080.0f, kHeight), Color::white());
    image("button", Vec2(120, 40), Color(0.2f, 1, 0.2f, 0.7f));
    struct Case {
        const char* what;
        Vec2 size;  // 0: as tall as the screen
        float alpha, angle;
        bool narrowed;
    };
    const Case cases[] = {{"covering the screen", Vec2(0), 1, 0, true},
                          {"smaller than the screen", Vec2(400, 200), 1, 0, false},
                          {"see-through", Vec2(0), 0.9f, 0, false},
                          {"turned", Vec2(0), 1, 10, false}};
    for (const Case& c : cases) {
        auto* r = scope->getComponent<RectTransform>();
        r->sizeDelta = c.size == Vec2(0) ? Vec2(kHeight * 2560.0f / 1080.0f, kHeight) : c.size;
        scope->transform().setEulerAngles(Vec3(0, 0, c.angle));
        scope->getComponent<Image>()->color = Color(1, 1, 1, c.alpha);
        engine_->runFrames(1);
        expectSamePicture(*renderer_, c.what);
        if (c.narrowed)
            EXPECT_LT(double(seenView_), 0.75 * double(wholeView_)) << c.what;  // a 4:3 screen
        else
            EXPECT_EQ(seenView_, wholeView_) << c.what;
    }
}

}  // namespace
}  // namespace vantage::test
