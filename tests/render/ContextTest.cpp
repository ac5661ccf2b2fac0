#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"
#include "render/RenderFixture.h"

namespace vantage::test {
namespace {

using ContextTest = RenderFixture;

// The suite runs twice, on desktop GL and with VANTAGE_GLES=1 on ES 3.0: each
// run must really have the API it asked for, and every shader must build on it.
TEST_F(ContextTest, TheContextIsTheApiAskedForAndEveryShaderBuildsOnIt) {
    const bool es = SdlWindow::glesFromEnvironment();
    EXPECT_EQ(epoxy_is_desktop_gl(), !es);
    EXPECT_GE(epoxy_gl_version(), es ? 30 : 33);
    EXPECT_EQ(
        std::string(GlProgram::versionHeader()).rfind(es ? "#version 300 es" : "#version 330", 0),
        0u);
    struct Pair {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* defines;
    };
    std::vector<Pair> pairs = {{"sky", shaders::kSkyVertex, shaders::kSkyFragment, ""},
                               {"overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, ""}};
    for (const char* variant : shaders::kMeshVariants)
        pairs.push_back({"mesh", shaders::kMeshVertex, shaders::kMeshFragment, variant});
    for (const Pair& p : pairs) {
        GlProgram program;
        std::string error;
        EXPECT_TRUE(program.build(p.vertex, p.fragment, error, p.defines))
            << p.name << " " << p.defines << ": " << error;
    }
}

// A renderer lets the driver free its shader compiler once its shaders are
// built; the next renderer on the same context must build them all again and
// draw the same frame.
TEST_F(ContextTest, ARendererMadeAfterTheCompilerWasReleasedDrawsTheSameFrame) {
    makeCamera(Vec3(0, 0, 5));
    auto* lit = makeBox(Vec3(-1, 0, 0), Color(0.8f, 0.3f, 0.2f, 1));
    lit->getComponent<MeshRenderer>()->material->lit = true;
    auto* round = makeBox(Vec3(1, 0, 0), Color(0.2f, 0.6f, 0.9f, 1));
    round->getComponent<MeshRenderer>()->primitive = Primitive::Sphere;
    round->getComponent<MeshRenderer>()->material->lit = true;
    renderFrame();
    const std::vector<uint8_t> before = pixels_;

    GlProgram::releaseCompiler();
    engine_->services().remove<Renderer>();
    renderer_.reset();
    renderer_ = std::make_shared<Renderer>(*engine_);
    ASSERT_TRUE(renderer_->ready()) << renderer_->error();
    engine_->services().provide<Renderer>(renderer_);
    renderer_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
    renderFrame();
    EXPECT_EQ(pixels_, before);
    EXPECT_NE(pixel(kWidth / 2 - 55, kHeight / 2).r, pixel(0, 0).r);  // the lit box is there
}

}  // namespace
}  // namespace vantage::test
