#include <gtest/gtest.h>

#include "../core/CoreTestComponents.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneManager.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        previousRoot = Assets::root();
        Assets::setRoot(dir.str());
        Assets::clearCache();
        dir.write("scenes/build.json", R"({"scenes": ["First", "Second", "Broken"]})");
        dir.write("prefabs/Enemy.json", R"({
            "name": "Enemy", "tag": "Enemy", "layer": 9,
            "components": [{"type": "Recorder", "label": "enemy", "target": "Body/Head"}],
            "children": [{"name": "Body", "children": [
                {"name": "Head", "components": [{"type": "Recorder", "label": "head", "counter": 1}]}]}]
        })");
        dir.write("scenes/First.json", R"({"objects": [
            {"name": "Keeper", "keepAlive": true, "components": [{"type": "Recorder", "label": "keeper"}]},
            {"name": "Level", "components": [{"type": "Recorder", "label": "level",
                "target": "Spawn/Enemy1", "peer": {"object": "Spawn/Enemy1/Body/Head", "component": "Recorder"},
                "numbers": [1, 2, 3], "speed": 2.5}],
             "children": [{"name": "Hidden", "active": false,
                           "components": [{"type": "Recorder", "label": "hidden"}]}]},
            {"name": "Spawn", "children": [
                {"prefab": "Enemy", "name": "Enemy1", "transform": {"position": [1, 2, 3]},
                 "overrides": [{"path": "Body/Head", "component": "Recorder", "fields": {"counter": 5}},
                               {"path": "Body", "active": false}]}]}
        ]})");
        dir.write("scenes/Second.json", R"({"objects": [{"name": "Other",
            "components": [{"type": "Recorder", "label": "other", "target": "Keeper"}]}]})");
        dir.write("scenes/Broken.json", R"({"objects": [{"name": "X",
            "components": [{"type": "Recorder", "target": "Nowhere/Else"}]}]})");
    }
    void TearDown() override {
        Assets::setRoot(previousRoot);
        Assets::clearCache();
    }

    // Error of building a scene text, or "" when it loads.
    std::string errorOf(const std::string& text) {
        dir.write("scenes/Tmp.json", text);
        const size_t before = engine.world().objectCount();
        try {
            auto roots = SceneLoader::buildScene(Json::parse(text), "Tmp.json");
            SceneLoader::discard(roots);
            return "";
        } catch (const LoadError& e) {
            engine.frame(1.0f / 60);  // frees what the failed load built
            EXPECT_EQ(engine.world().objectCount(), before) << "half-loaded objects left behind";
            EXPECT_TRUE(journal().empty()) << "hooks ran on a failed load";
            return e.pointer + " | " + e.reason;
        }
    }

    TempDir dir;
    std::string previousRoot;
    Engine engine;
};

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndPrefabOverrides) {
    auto& scenes = SceneManager::get();
    ASSERT_EQ(scenes.loadScene("First"), "");
    auto* level = engine.world().find("Level")->getComponent<Recorder>();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->speed, 2.5f);
    EXPECT_EQ(level->numbers, (std::vector<int>{1, 2, 3}));
    GameObject* enemy = engine.world().find("Spawn/Enemy1");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(level->target.get(), enemy);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->layer(), 9);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, 3.0f);
    // Prefab-relative reference, and the override applied on top of the prefab value.
    GameObject* head = engine.world().find("Spawn/Enemy1/Body/Head", true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(enemy->getComponent<Recorder>()->target.get(), head);
    EXPECT_EQ(level->peer.get(), head->getComponent<Recorder>());
    EXPECT_EQ(head->getComponent<Recorder>()->counter, 5);
    EXPECT_FALSE(head->activeInHierarchy());
    // Hidden objects are built but not awoken.
    for (const auto& line : journal())
        EXPECT_NE(line, "hidden:awake");
    EXPECT_EQ(scenes.activeSceneName(), "First");
}

TEST_F(SceneLoaderTest, BadDataFailsWithPointerAndReasonAndLeavesNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
         "/objects/0/components/0/type | unknown component type 'NoSuchType'"},
        {R"({"objects": [{"components": [{"type": "Recorder", "colour": 1}]}]})",
         "/objects/0/components/0/colour | unknown field 'colour' of Recorder"},
        {R"({"objects": [{"components": [{"type": "Recorder", "counter": "ten"}]}]})",
         "/objects/0/components/0/counter | expected an integer, found a string"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "target": "A/Missing"}]}]})",
         "/objects/1/components/0/target | dangling reference to object 'A/Missing'"},
        {R"({"objects": [{"prefab": "Ghost"}]})", "/objects/0/prefab | unknown prefab 'Ghost'"},
        {R"({"objects": [{"prefab": "../scenes/First"}]})",
         "/objects/0/prefab | unknown prefab '../scenes/First'"},
        {R"({"objects": [{"prefab": "Enemy", "overrides": [{"path": "Body/Tail", "active": false}]}]})",
         "/objects/0/overrides/0 | override path 'Body/Tail' not found in prefab 'Enemy'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "keepAlive": true}]}]})",
         "/objects/0/children/0/keepAlive | only root objects can be kept alive"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer | layer must be 0-31"},
        {R"({"objects": {}})", "/objects | expected an array, found an object"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.text), c.expected) << c.text;
}

TEST_F(SceneLoaderTest, ABadPrefabNamesItsOwnFile) {
    dir.write("prefabs/Bad.json",
              R"({"name": "Bad", "components": [{"type": "Recorder", "speed": [1]}]})");
    dir.write("scenes/Tmp.json", R"({"objects": [{"prefab": "Bad"}]})");
    try {
        SceneLoader::buildScene(SceneLoader::readJsonFile(dir.file("scenes/Tmp.json")), "Tmp.json");
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, dir.file("prefabs/Bad.json"));
        EXPECT_EQ(e.pointer, "/components/0/speed");
    }
}

TEST_F(SceneLoaderTest, KeepAliveObjectsSurviveLoadsAndRefsToTheOldSceneGoAbsent) {
    auto& scenes = SceneManager::get();
    ASSERT_EQ(scenes.loadScene("First"), "");
    Ref<GameObject> keeper(engine.world().find("Keeper"));
    Ref<GameObject> level(engine.world().find("Level"));
    int loadedEvents = 0;
    scenes.addSceneLoadedListener([&](int index, const std::string& name) {
        ++loadedEvents;
        EXPECT_EQ(index, scenes.indexOf(name));
    });

    auto op = scenes.loadSceneAsync("Second");
    EXPECT_FALSE(op->isDone());
    engine.frame(1.0f / 60);
    EXPECT_TRUE(level);  // still the old scene while loading
    EXPECT_GT(op->progress(), 0.0f);
    engine.frame(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FALSE(level);
    EXPECT_TRUE(keeper);
    // The new scene may reference the kept object.
    EXPECT_EQ(engine.world().find("Other")->getComponent<Recorder>()->target.get(), keeper.get());

    auto again = scenes.loadSceneAsync(1);
    engine.runFrames(2);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(keeper);
    EXPECT_EQ(loadedEvents, 2);
}

TEST_F(SceneLoaderTest, AFailedAsyncLoadKeepsTheCurrentScene) {
    auto& scenes = SceneManager::get();
    ASSERT_EQ(scenes.loadScene("First"), "");
    ASSERT_EQ(scenes.loadScene("Second"), "");
    Ref<GameObject> other(engine.world().find("Other"));
    Log::setCapture(true);
    auto op = scenes.loadSceneAsync("Broken");
    engine.runFrames(3);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("dangling reference"), std::string::npos);
    EXPECT_NE(log.find("Broken.json"), std::string::npos);
    EXPECT_TRUE(other);
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    EXPECT_TRUE(scenes.loadSceneAsync("Nope")->failed());
}

TEST_F(SceneLoaderTest, InstantiateBuildsALiveCopyAtAPose) {
    auto prefab = Prefab::load("Enemy");
    ASSERT_TRUE(prefab);
    GameObject* a = instantiate(*prefab, {5, 0, 0}, quatFromEuler({0, 90, 0}));
    GameObject* b = instantiate("Enemy", {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->transform().position().x, 5.0f);
    EXPECT_EQ(a->getComponent<Recorder>()->target.get(), a->child("Body/Head"));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "enemy:awake"), 2);
    Log::setCapture(true);
    EXPECT_EQ(instantiate("Missing", {}, Quat(1, 0, 0, 0)), nullptr);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::test
