#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ResidentMemory.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderSettings.h"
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
    remakeRenderer();
    if (HasFatalFailure()) return;
    renderFrame();
    EXPECT_EQ(pixels_, before);
    EXPECT_NE(pixel(kWidth / 2 - 55, kHeight / 2).r, pixel(0, 0).r);  // the lit box is there
}

// A loaded scene lets the pages of the driver's code go; the driver maps
// back what it runs: a new renderer compiles every program and its
// rasteriser code again and draws the same frame.
TEST_F(ContextTest, TheDriverRunsOnAfterItsLoadedCodePagesWentAndDrawsTheSameFrame) {
    makeCamera(Vec3(0, 0, 5));
    auto* round = makeBox(Vec3(1, 0, 0), Color(0.2f, 0.6f, 0.9f, 1));
    round->getComponent<MeshRenderer>()->primitive = Primitive::Sphere;
    round->getComponent<MeshRenderer>()->material->lit = true;
    makeBox(Vec3(-1, 0, 0), Color(0.8f, 0.3f, 0.2f, 1));
    renderFrame();
    const std::vector<uint8_t> before = pixels_;

    GlProgram::releaseCompiler();
    EXPECT_GT(ResidentMemory::releaseCleanFilePages(), 1024u);
    remakeRenderer();
    if (HasFatalFailure()) return;
    renderFrame();
    EXPECT_EQ(pixels_, before);
    EXPECT_NE(pixel(kWidth / 2 + 55, kHeight / 2).b, pixel(0, 0).b);  // the sphere is there
}

// Programs are built by the first frame that draws with them: an unlit box
// under a day sky needs four (with the interface's two); what the scene needs
// later (lit, textured, round, a night sky) draws as it would have from the
// first frame.
TEST_F(ContextTest, ProgramsNeededLaterDrawWhatTheyWouldHaveDrawnFromTheStart) {
    makeCamera(Vec3(0, 0, 5));
    makeBox(Vec3(0, 1.2f, 0), Color(0.9f, 0.9f, 0.2f, 1));
    renderFrame();
    renderFrame();
    EXPECT_EQ(renderer_->programsBuilt(), 4);

    auto* lit = makeBox(Vec3(-1.2f, 0, 0), Color(0.8f, 0.3f, 0.2f, 1));
    lit->getComponent<MeshRenderer>()->material->lit = true;
    auto* round = makeBox(Vec3(1.2f, 0, 0), Color(0.2f, 0.6f, 0.9f, 1));
    round->getComponent<MeshRenderer>()->primitive = Primitive::Sphere;
    round->getComponent<MeshRenderer>()->material->lit = true;
    const uint8_t checks[16] = {255, 255, 255, 255, 40,  40,  40,  255,
                                40,  40,  40,  255, 255, 255, 255, 255};
    auto* textured = makeBox(Vec3(0, -1.2f, 0), Color::white());
    textured->getComponent<MeshRenderer>()->material->texture =
        Texture::fromPixels("checks", 2, 2, std::vector<uint8_t>(checks, checks + 16));
    GameObject* look = GameObject::create("Look");
    look->addComponent<RenderSettings>()->skyTopColor = Color(0, 0, 0.02f);
    renderFrame();
    const std::vector<uint8_t> late = pixels_;
    const int built = renderer_->programsBuilt();
    EXPECT_EQ(built, 9);  // lit round, lit flat-faced near and far, unlit textured, night sky

    remakeRenderer();
    if (HasFatalFailure()) return;
    renderFrame();
    EXPECT_EQ(pixels_, late);
    EXPECT_EQ(renderer_->programsBuilt(), built - 1) << "the day sky is not drawn any more";
}

}  // namespace
}  // namespace vantage::test
