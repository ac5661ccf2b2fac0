/*
 * Checks the camera's conversions between world and screen, and the order in which cameras are
 * listed for drawing. Each test gets a fresh engine and a 1920 x 1080 screen from the fixture,
 * then builds cameras through make(). Expected values come from plain geometry or from a round
 * trip, so no picture is rendered.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace vantage::test {
namespace {

class CameraMath : public ::testing::Test {
protected:
    void SetUp() override { Input::get().setScreenSize(1920, 1080); }
    Camera* make(Vec3 position, Vec3 euler, float fov = 60) {
        GameObject* g = GameObject::create("Cam");
        g->transform().setPosition(position);
        g->transform().setEulerAngles(euler);
        auto* c = g->addComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
    Engine engine;
};

TEST_F(CameraMath, WorldPointsLandWhereTheViewSays) {
    Camera* c = make(Vec3(0, 0, 0), Vec3(0));
    const Vec3 ahead = c->worldToScreenPoint(Vec3(0, 0, 10));
    // Screen points are in pixels, with the distance ahead of the camera in z; a point straight
    // ahead lands at half of 1920 x 1080.
    EXPECT_NEAR(ahead.x, 960, 0.01f);
    EXPECT_NEAR(ahead.y, 540, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // +X is right and +Y up on screen; the top edge is at half the field of view.
    EXPECT_GT(c->worldToScreenPoint(Vec3(1, 0, 10)).x, 960);
    // Half of the 60 degree field is 30, so at depth 10 the top edge is 10 x tan 30, about 5.77
    // up.
    EXPECT_NEAR(c->worldToScreenPoint(Vec3(0, 10 * std::tan(glm::radians(30.0f)), 10)).y, 1080,
                0.1f);
    EXPECT_LT(c->worldToScreenPoint(Vec3(0, 0, -3)).z, 0) << "behind the camera";
}

TEST_F(CameraMath, ScreenRaysPassThroughTheirWorldPoints) {
    struct Case {
        Vec3 position, euler;
        float fov;
        Rect rect;
    };
    const Case cases[] = {
        {Vec3(0), Vec3(0), 60, {0, 0, 1, 1}},
        {Vec3(3, 25, -40), Vec3(20, 35, 0), 15, {0, 0, 1, 1}},
        {Vec3(-2, 1, 5), Vec3(350, 200, 10), 90, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
    for (const Case& k : cases) {
        Camera* c = make(k.position, k.euler, k.fov);
        c->rect = k.rect;
        // The point is set off centre along the camera's own axes, so it stays in view at any
        // rotation, even with the 15 degree field: at depth 30 that reaches about 3.9 up, and the
        // point is 2 up.
        const Vec3 world = k.position + c->transform().forward() * 30.0f +
                           c->transform().right() * 4.0f + c->transform().up() * 2.0f;
        const Vec3 screen = c->worldToScreenPoint(world);
        const Ray ray = c->screenPointToRay(Vec2(screen));
        // The distance is measured from the ray's own origin, so the check holds wherever on the
        // line the ray starts.
        EXPECT_NEAR(glm::length(ray.point(glm::length(world - ray.origin)) - world), 0, 1e-2f);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        EXPECT_GT(glm::dot(ray.direction, c->transform().forward()), 0);
    }
}

// The cameras are made out of order on purpose. The map comes first despite the highest depth,
// because it has a target; main (0) then precedes weapon (1), and the disabled camera is left out.
TEST_F(CameraMath, DrawingOrderPutsRenderTargetsFirstThenDepth) {
    Camera* weapon = make(Vec3(0), Vec3(0));
    weapon->depth = 1;
    Camera* main = make(Vec3(0), Vec3(0));
    main->depth = 0;
    Camera* map = make(Vec3(0), Vec3(0));
    map->depth = 5;
    map->targetTexture = Texture::makeRenderTarget("map", 8, 8);
    Camera* off = make(Vec3(0), Vec3(0));
    off->setEnabled(false);
    engine.frame(0);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{map, main, weapon}));
    // A camera with a target measures its rectangle on that 8 x 8 texture, not on the screen.
    EXPECT_EQ(map->pixelRect(), (Rect{0, 0, 8, 8}));
}

}  // namespace
}  // namespace vantage::test
