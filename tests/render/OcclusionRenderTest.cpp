#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Session.h"
#include "engine/render/Camera.h"
#include "render/RenderFixture.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

class OcclusionRender : public RenderFixture {};

// Leaving out what the city's buildings hide, and the sky behind them, must
// not change the picture of the shipped level 3: seen from the player's rooftop as it starts,
// turned round, looking down on the street and through the scope.
TEST_F(OcclusionRender, ShippedLevelLooksTheSameWithoutWhatIsHidden) {
    const auto level = startShippedLevel(3, window_->drawableWidth(), window_->drawableHeight());
    ASSERT_TRUE(level);
    app::Session& session = *level->session;
    const auto& renderer = level->renderer;
    for (int i = 0; i < 20; ++i) {
        session.frame(1.0f / 60.0f);
        window_->swapBuffers();
    }
    // Every camera draws in both pictures, the minimap's too.
    for (Camera* c : Camera::allCameras())
        c->frameInterval = 1;
    Camera* eye = Camera::main();
    ASSERT_TRUE(eye);
    const Quat start = eye->transform().rotation();
    const float fov = eye->fieldOfView;
    struct View {
        const char* what;
        Vec3 turn;  // degrees, after the level's own look
        float fov;  // 0: the level's own
    };
    const View views[] = {{"as it starts", Vec3(0), 0},
                          {"turned round", Vec3(0, 150, 0), 0},
                          {"looking down on the street", Vec3(35, 0, 0), 0},
                          {"through the scope", Vec3(5, -10, 0), 6}};
    int occluded = 0;
    for (const View& v : views) {
        eye->transform().setRotation(start * quatFromEuler(v.turn));
        eye->fieldOfView = v.fov > 0 ? v.fov : fov;
        renderer->setOcclusionCulling(true);
        renderer->render();
        const auto culled = renderer->readPixels();
        occluded += renderer->stats().occluded;
        renderer->setOcclusionCulling(false);
        renderer->render();
        const auto all = renderer->readPixels();
        EXPECT_EQ(renderer->stats().occluded, 0);
        ASSERT_EQ(culled.size(), all.size());
        // The sky drawn in pieces may round a channel by one where they meet.
        int differ = 0;
        for (size_t i = 0; i < all.size(); i += 4)
            differ += std::abs(culled[i] - all[i]) > 1 ||
                      std::abs(culled[i + 1] - all[i + 1]) > 1 ||
                      std::abs(culled[i + 2] - all[i + 2]) > 1;
        EXPECT_EQ(differ, 0) << v.what;
        window_->swapBuffers();
    }
    EXPECT_GT(occluded, 400) << "the buildings hide little: the comparison shows nothing";
}

// A ground plane hides what is under it from above, and nothing from below,
// where it is not drawn.
TEST_F(OcclusionRender, APlaneHidesWhatIsUnderItOnlyFromAbove) {
    GameObject* ground = GameObject::create("Ground");
    ground->transform().setLocalScale(Vec3(10, 1, 10));
    auto* r = ground->addComponent<MeshRenderer>();
    r->primitive = Primitive::Plane;
    r->material = unlit(Color(0, 0, 1));
    // A crowd of boxes under the ground and over it.
    for (int i = 0; i < 80; ++i)
        makeBox(Vec3(float(i % 10) * 4 - 18, i % 2 ? 2.0f : -2.0f, float(i / 10) * 4 + 4),
                Color(1, float(i % 3) * 0.4f, 0), Vec3(1.5f));
    GameObject* eye = makeCamera(Vec3(0, 12, -10), Vec3(35, 0, 0));
    for (const float height : {12.0f, -12.0f}) {
        eye->transform().setPosition(Vec3(0, height, -10));
        eye->transform().setEulerAngles(Vec3(height > 0 ? 35.0f : -35.0f, 0, 0));
        renderer_->setOcclusionCulling(true);
        renderFrame();
        const auto culled = pixels_;
        const int occluded = renderer_->stats().occluded;
        renderer_->setOcclusionCulling(false);
        renderFrame();
        int differ = 0;
        for (size_t i = 0; i < pixels_.size(); i += 4)
            differ += std::abs(culled[i] - pixels_[i]) > 1 ||
                      std::abs(culled[i + 1] - pixels_[i + 1]) > 1 ||
                      std::abs(culled[i + 2] - pixels_[i + 2]) > 1;
        EXPECT_EQ(differ, 0) << "from " << height;
        if (height > 0)
            EXPECT_GE(occluded, 30) << "the boxes under the ground are drawn";
        else
            EXPECT_EQ(occluded, 0) << "the ground seen from below hides what is over it";
    }
}

}  // namespace
}  // namespace vantage::test
