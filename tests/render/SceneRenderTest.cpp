#include <gtest/gtest.h>

#include "render/RenderFixture.h"

namespace vantage::test {

using SceneRender = RenderFixture;

TEST_F(SceneRender, BoxInFrontAndFloorBelow) {
    makeCamera(Vec3(0, 1, -5));
    makeBox(Vec3(0, 1, 0), Color(1, 0, 0));
    GameObject* floor = GameObject::create("Floor");
    auto* r = floor->addComponent<MeshRenderer>();
    r->primitive = Primitive::Plane;
    r->material = unlit(Color(0, 0, 1));
    renderFrame();
    const Rgb centre = pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g + centre.b, 60);
    const Rgb bottom = pixel(kWidth / 2, kHeight - 4);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 60);
}

}  // namespace vantage::test
