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

}  // namespace
}  // namespace vantage::test
