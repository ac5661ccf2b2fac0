/*
 * Checks that render components and assets get the right values from JSON, from files on disk and
 * from generating code, with no window or renderer made. One test builds and commits a scene, runs
 * a frame and then inspects the objects by name; another points the asset root at a folder of
 * broken files and reads the captured log; the last samples pixels of generated sprites. The asset
 * root and the log capture are set through static calls and outlive a test, so the test that
 * changes them puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprites.h"

namespace vantage::test {
namespace {

// Scenes author render components without any GL: they must load headless.
TEST(RenderData, ComponentsLoadFromSceneData) {
    Engine engine;
    const Json doc = Json::parse(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40,
          "cullingMask": 5, "depth": 2, "clearFlags": "depth", "rect": [0, 0, 0.5, 1],
          "backgroundColor": "#102030"}]},
        {"name": "Map", "components": [{"type": "Camera", "targetTexture": "MinimapRT"}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "primitive": "sphere",
          "material": "glass", "color": [1, 0, 0, 1]}]},
        {"name": "Guy", "components": [{"type": "ModelRenderer", "model": "person",
          "palette": ["#FF0000"]}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.5}]},
        {"name": "Look", "components": [{"type": "RenderSettings", "fog": false}]}]})");
    const auto roots = SceneLoader::buildScene(doc, "inline").value();
    // Committing the roots and running one frame of zero length come before the lookups, so the
    // checks see the objects as a running world holds them, with no time passed.
    SceneLoader::commit(roots);
    engine.frame(0);

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // The mask 5 is binary 101: bits 0 and 2 are set and bit 1 is clear, so layer 2 is drawn and
    // layer 1 is not.
    EXPECT_TRUE(cam->drawsLayer(2));
    EXPECT_FALSE(cam->drawsLayer(1));
    auto* map = engine.world().find("Map")->getComponent<Camera>();
    ASSERT_TRUE(map->targetTexture);
    EXPECT_TRUE(map->targetTexture->renderTarget);
    // As made from its file: the interface draws it smaller where it is shown smaller.
    EXPECT_EQ(map->targetTexture->fullWidth, 256);
    auto* box = engine.world().find("Box")->getComponent<MeshRenderer>();
    // Compares pointers, not vertices: the name "sphere" has to resolve to the one shared mesh,
    // and an equal copy would fail.
    EXPECT_EQ(box->resolvedMesh(), Mesh::primitive(Primitive::Sphere));
    ASSERT_TRUE(box->material);
    auto* guy = engine.world().find("Guy")->getComponent<ModelRenderer>();
    ASSERT_TRUE(guy->model);
    EXPECT_GT(guy->model->parts.size(), 4u);
    // A part in slot 0 takes the palette's first entry, here #FF0000, which must come out as (1,
    // 0, 0, 1): full alpha, though the text gives none. The pointer reaches into the model's own
    // list, so it holds only as long as the model does.
    const ModelPart* shirt = nullptr;
    for (const auto& p : guy->model->parts)
        if (p.slot == 0) shirt = &p;
    ASSERT_TRUE(shirt);
    EXPECT_EQ(guy->partColor(*shirt), Color(1, 0, 0, 1));
    ASSERT_TRUE(Light::sun());
    EXPECT_EQ(Light::sun()->intensity, 0.5f);
    EXPECT_FALSE(RenderSettings::current().fog);
}

TEST(RenderData, BadAssetFilesAreLoggedAndRefused) {
    Engine engine;
    const auto dir = std::filesystem::temp_directory_path() / "vantage_render_data";
    // These folders mirror the layout under an asset root, so that a bare name such as "broken"
    // leads to the files written here.
    std::filesystem::create_directories(dir / "render/models");
    std::filesystem::create_directories(dir / "render/textures");
    // Each stream is a temporary that closes at the end of its statement, so the text is written
    // out before the loads. The three files fail differently: valid JSON with an unknown
    // primitive, valid JSON with an outsized width, and bytes that are no image.
    std::ofstream(dir / "render/models/broken.json") << R"({"parts": [{"primitive": "teapot"}]})";
    std::ofstream(dir / "render/textures/huge.json") << R"({"width": 100000, "height": 4})";
    std::ofstream(dir / "render/textures/garbage.png") << "not a png";
    const std::string oldRoot = Assets::root();
    Assets::setRoot(dir.string());
    Log::setCapture(true);
    EXPECT_EQ(Assets::get<Model>("broken"), nullptr);
    EXPECT_EQ(Assets::get<Texture>("huge"), nullptr);
    EXPECT_EQ(Assets::get<Texture>("garbage"), nullptr);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    // The root goes back before the scene check, because a failing ASSERT leaves the test at once
    // and later tests would then load from the temporary folder.
    Assets::setRoot(oldRoot);
    EXPECT_NE(log.find("broken.json"), std::string::npos) << log;
    EXPECT_NE(log.find("teapot"), std::string::npos) << log;
    EXPECT_NE(log.find("huge.json"), std::string::npos) << log;
    EXPECT_NE(log.find("garbage.png"), std::string::npos) << log;

    // An unknown asset in a scene is a load error naming the place.
    const Json doc = Json::parse(R"({"objects": [{"name": "X", "components": [
        {"type": "ModelRenderer", "model": "no_such_model"}]}]})");
    const auto bad = SceneLoader::buildScene(doc, "scene.json");
    // An ASSERT, since there is an error to read only when the build failed.
    ASSERT_FALSE(bad) << "no error";
    // The place is a path inside the JSON: first object, first component, key "model". The name
    // passed to buildScene is not part of it.
    EXPECT_EQ(bad.error().place, "/objects/0/components/0/model");
    std::filesystem::remove_all(dir);
}

TEST(RenderData, GeneratedSpritesExistAndLookRight) {
    for (const std::string& name : Sprites::names()) {
        auto t = Assets::get<Texture>(name);
        ASSERT_TRUE(t) << name;
        // The "white" sprite may be as small as 4 pixels wide; every other name must give at least
        // 128.
        EXPECT_GE(t->width, name == "white" ? 4 : 128) << name;
    }
    // An unknown name still returns a result, with a null texture in it.
    EXPECT_EQ(Sprites::generate("nope").texture, nullptr);
    // The scope: see-through in the middle, black at the corner.
    auto scope = Assets::get<Texture>("scope");
    EXPECT_EQ(scope->pixel(2, 2).a, 1.0f);
    EXPECT_LT(scope->pixel(scope->width / 2 + 100, scope->height / 2 + 100).a, 0.05f);
    // Only the square round its view is a texture; the black sides are margins.
    EXPECT_EQ(scope->pictureWidth(), 2048);
    EXPECT_EQ(scope->width, scope->height);
    EXPECT_EQ(scope->marginColor, Color::black());
    // The wound wash leaves the aim clear and covers the corners.
    auto wash = Assets::get<Texture>("vignette");
    EXPECT_LT(wash->pixel(wash->width / 2, wash->height / 2).a, 0.01f);
    EXPECT_GT(wash->pixel(2, 2).a, 0.9f);
    // The way home: a roof and walls with a door cut out, clear above the eaves.
    // The video mark: a rounded screen with the play triangle cut out of it.
    for (const auto& [name, x, y, solid] : {std::tuple{"home", 128, 80, true},
                                            {"home", 128, 160, true},
                                            {"home", 128, 230, false},
                                            {"home", 20, 20, false},
                                            {"home", 236, 20, false},
                                            {"video", 40, 128, true},
                                            {"video", 216, 128, true},
                                            {"video", 128, 50, true},
                                            {"video", 128, 206, true},
                                            {"video", 130, 128, false},
                                            {"video", 4, 4, false},
                                            {"video", 128, 12, false}})
        EXPECT_EQ(Assets::get<Texture>(name)->pixel(x, y).a > 0.5f, solid)
            << name << " " << x << "," << y;
    // Button faces are nine-sliced.
    EXPECT_GT(Sprites::generate("button").border.x, 0);
}

}  // namespace
}  // namespace vantage::test
