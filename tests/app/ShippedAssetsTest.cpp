/*
 * Loads each scene of the build list by name, then reads, builds and discards each prefab found as
 * a .json file under the asset root. One Engine lives through the whole test, so the scenes
 * replace one another in it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneManager.h"
#include "tests/support/LoadText.h"

namespace vantage {
namespace {

// Every scene of the build list and every prefab the game ships must load.
TEST(ShippedAssetsTest, EverySceneAndPrefabLoads) {
    Engine engine;
    auto& scenes = SceneManager::get();
    ASSERT_GE(scenes.sceneCount(), 4);
    EXPECT_EQ(scenes.sceneName(0), "Boot");
    EXPECT_EQ(scenes.sceneName(1), "Menu");
    EXPECT_EQ(scenes.sceneName(2), "Ingame1");
    EXPECT_EQ(scenes.sceneName(3), "Ingame2");
    // A scene that fails is noted and the loop goes on, so one run names all the broken ones.
    for (int i = 0; i < scenes.sceneCount(); ++i)
        EXPECT_EQ(test::errorText(scenes.loadScene(scenes.sceneName(i))), "")
            << scenes.sceneName(i);

    const auto root = std::filesystem::path(Assets::root()) / "prefabs";
    // Assets without a prefabs folder pass on their scenes alone.
    if (!std::filesystem::exists(root)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string name =
            std::filesystem::relative(entry.path(), root).replace_extension().string();
        auto prefab = Prefab::load(name);
        ASSERT_TRUE(prefab) << prefab.error().what();
        // Reading a prefab doesn't yet create its objects, so it is built as well. What was built
        // is discarded at once, so it doesn't pile up over the loop.
        const auto built = SceneLoader::buildPrefab(**prefab);
        if (built)
            SceneLoader::discard({*built});
        else
            ADD_FAILURE() << built.error().what();
    }
}

}  // namespace
}  // namespace vantage
