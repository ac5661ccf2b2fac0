/*
 * Builds scenes and prefabs from JSON written to a temporary folder and checks the resulting
 * objects, or the error and the absence of leftovers when the data is bad. The fixture supplies a
 * small set of files that several tests share, and some tests overwrite or add to them before
 * loading. Recorder components write to a shared journal when their hooks run, which lets tests
 * tell objects that were only built from objects that were awoken. Loads go through SceneManager
 * for whole scene changes, through SceneLoader for a single build, and through instantiate for
 * prefab copies.
 */
#include <gtest/gtest.h>

#include "../core/CoreTestComponents.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneManager.h"
#include "support/TempDir.h"
#include "tests/support/LoadText.h"

namespace vantage::test {
namespace {

// Members are destroyed in reverse order, so the engine and its objects go before the temporary
// folder that their files came from.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared between tests, and several checks below count its lines or expect
        // it to be empty, so each test starts with it cleared.
        journal().clear();
        previousRoot = Assets::root();
        // The asset root and cache outlive a single test. Without clearing the cache, a prefab of
        // the same name from an earlier folder could be served instead of the one written here.
        Assets::setRoot(dir.str());
        Assets::clearCache();
        // The order matters: a scene can be loaded by its index here, and Second is index 1.
        // Broken is listed so that loading it fails on its content and not because its name is
        // unknown.
        dir.write("scenes/build.json", R"({"scenes": ["First", "Second", "Broken"]})");
        // The target path Body/Head is relative to the prefab's own root, so each copy must point
        // at its own head. The head's counter starts at 1 so that an override to another number
        // can be told apart.
        dir.write("prefabs/Enemy.json", R"({
            "name": "Enemy", "tag": "Enemy", "layer": 9,
            "components": [{"type": "Recorder", "label": "enemy", "target": "Body/Head"}],
            "children": [{"name": "Body", "children": [
                {"name": "Head", "components": [{"type": "Recorder", "label": "head", "counter": 1}]}]}]
        })");
        // Level refers to Spawn/Enemy1, which comes later in the file, so references can only be
        // resolved once all the objects exist. The second override switches Body off, which also
        // makes the Head below it inactive.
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
        // Keeper is not in this file. The reference resolves only if First was loaded earlier and
        // its kept object is still in the world.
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
        // The text is parsed before it reaches the loader, so cases given to this helper must be
        // valid JSON; only their content may be wrong.
        dir.write("scenes/Tmp.json", text);
        // Taken before the build, so a failed load can be shown to bring the world back to the
        // same number of objects.
        const size_t before = engine.world().objectCount();
        auto roots = SceneLoader::buildScene(Json::parse(text), "Tmp.json");
        if (roots) {
            // A successful build is thrown away at once, so one case leaves no objects behind to
            // disturb the count of the next.
            SceneLoader::discard(*roots);
            return "";
        }
        engine.frame(1.0f / 60);  // frees what the failed load built
        EXPECT_EQ(engine.world().objectCount(), before) << "half-loaded objects left behind";
        EXPECT_TRUE(journal().empty()) << "hooks ran on a failed load";
        // Place and reason are joined so that a table case can compare both with one string, such
        // as "/objects/0/layer | layer must be 0-31".
        return roots.error().place + " | " + roots.error().reason;
    }

    TempDir dir;
    std::string previousRoot;
    Engine engine;
};

// Loads First and follows its data through to live objects: plain fields, references by path,
// values from the prefab, and the overrides laid over them.
TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndPrefabOverrides) {
    auto& scenes = SceneManager::get();
    // An empty error text stands for success, and using ASSERT_EQ on it prints the loader's
    // message if the load fails.
    ASSERT_EQ(errorText(scenes.loadScene("First")), "");
    auto* level = engine.world().find("Level")->getComponent<Recorder>();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->speed, 2.5f);
    EXPECT_EQ(level->numbers, (std::vector<int>{1, 2, 3}));
    GameObject* enemy = engine.world().find("Spawn/Enemy1");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(level->target.get(), enemy);
    // The scene entry gives neither tag nor layer for Enemy1, so these two values must come from
    // the prefab file.
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->layer(), 9);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, 3.0f);
    // Prefab-relative reference, and the override applied on top of the prefab value.
    GameObject* head = engine.world().find("Spawn/Enemy1/Body/Head", true);
    // The lookup above passes true because Body was switched off by the override; the head must
    // still be found in order to check it.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(enemy->getComponent<Recorder>()->target.get(), head);
    EXPECT_EQ(level->peer.get(), head->getComponent<Recorder>());
    // The prefab says 1 and the scene's override says 5, so 5 proves that the override was applied
    // last.
    EXPECT_EQ(head->getComponent<Recorder>()->counter, 5);
    EXPECT_FALSE(head->activeInHierarchy());
    // Hidden objects are built but not awoken.
    for (const auto& line : journal())
        EXPECT_NE(line, "hidden:awake");
    EXPECT_EQ(scenes.activeSceneName(), "First");
}

// Each case holds one mistake and gives the exact place and reason expected for it. The helper
// also checks that no object stays and no hook ran.
TEST_F(SceneLoaderTest, BadDataFailsWithPointerAndReasonAndLeavesNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Places are JSON pointers with indexes from zero, so the second object's first component is
    // /objects/1/components/0. The prefab name "../scenes/First" would lead to an existing file,
    // yet it must be reported as an unknown prefab like any other bad name.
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

// Makes a scene with one chain of objects, each the only child of the one before. For 2 levels
// this is an object N holding another N whose list of children is empty.
std::string nested(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// Gives the pointer to the object reached after going down that many times: 2 gives
// /objects/0/children/0/children/0. The root is already one level, so the object at level 257 is
// firstChildren(256).
std::string firstChildren(int levels) {
    std::string path = "/objects/0";
    for (int i = 0; i < levels; ++i)
        path += "/children/0";
    return path;
}

// Hostile data ends in a LoadError, quickly and within bounded memory and stack.
TEST_F(SceneLoaderTest, HostileDataIsBoundedAndNamesTheField) {
    // Twelve small prefabs, each holding four of the next: 4^12 objects.
    for (int i = 0; i < 12; ++i) {
        // Fan0 holds four Fan1, and so on up to Fan11, which holds four Fan12. That makes 4^12 =
        // 16,777,216 leaves from a few short files, well past the limit of 1,000,000 objects.
        const std::string next = R"({"prefab": "Fan)" + std::to_string(i + 1) + R"("})";
        dir.write("prefabs/Fan" + std::to_string(i) + ".json",
                  R"({"children": [)" + next + "," + next + "," + next + "," + next + "]}");
    }
    // Ends the chain, so the load is refused for its size and not for a missing prefab or a cycle.
    dir.write("prefabs/Fan12.json", R"({"name": "Leaf"})");
    // Left open on purpose: each case adds the rotation value and then closes the transform, the
    // object, the list and the scene with "}}]}".
    const std::string rotation = R"({"objects": [{"transform": {"rotation": )";
    // 257 levels is the first depth refused and 256, in the last case, still loads. 40000 levels
    // must fail at the same place as 257, so the loader stops at the limit however deep the rest
    // goes. The value 1e39 fits a double but not a float, whose largest value is about 3.4e38, and
    // 1e12 is too big for a 32-bit integer.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {nested(257), firstChildren(256) + " | objects nested deeper than 256 levels"},
        {nested(40000), firstChildren(256) + " | objects nested deeper than 256 levels"},
        {R"({"objects": [{"prefab": "Fan0"}]})",
         "/objects/0/prefab | this load would create more than 1000000 objects"},
        {rotation + "[1e39, 0, 0]}}]}",
         "/objects/0/transform/rotation/0 | number out of range: 1e+39"},
        {rotation + "[0, 0, 0, 0]}}]}",
         "/objects/0/transform/rotation | a rotation quaternion cannot be zero"},
        {R"({"objects": [{"transform": {"position": [0, -1e39, 0]}}]})",
         "/objects/0/transform/position/1 | number out of range: -1e+39"},
        {R"({"objects": [{"components": [{"type": "Recorder", "speed": 1e300}]}]})",
         "/objects/0/components/0/speed | number out of range: 1e+300"},
        {R"({"objects": [{"components": [{"type": "Recorder", "counter": 1e12}]}]})",
         "/objects/0/components/0/counter | integer out of range"},
        {nested(256), ""},
    };
    // Only the start of the text is printed on a failure, as the deepest case is over a million
    // characters long.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.text), c.expected) << c.text.substr(0, 80);
}

// The mistake lies in the prefab, not in the scene that uses it. The error must therefore name the
// prefab's file, with a place counted from that file's root and not from /objects/0 of the scene.
TEST_F(SceneLoaderTest, ABadPrefabNamesItsOwnFile) {
    dir.write("prefabs/Bad.json",
              R"({"name": "Bad", "components": [{"type": "Recorder", "speed": [1]}]})");
    dir.write("scenes/Tmp.json", R"({"objects": [{"prefab": "Bad"}]})");
    const auto roots =
        SceneLoader::buildScene(readJsonFile(dir.file("scenes/Tmp.json")).value(), "Tmp.json");
    ASSERT_FALSE(roots) << "expected a load error";
    EXPECT_EQ(roots.error().file, dir.file("prefabs/Bad.json"));
    EXPECT_EQ(roots.error().place, "/components/0/speed");
}

// Follows one kept and one ordinary object through two scene changes. The Ref handles test false
// once their object is gone, so they can be asked after the old scene is destroyed.
TEST_F(SceneLoaderTest, KeepAliveObjectsSurviveLoadsAndRefsToTheOldSceneGoAbsent) {
    auto& scenes = SceneManager::get();
    ASSERT_EQ(errorText(scenes.loadScene("First")), "");
    Ref<GameObject> keeper(engine.world().find("Keeper"));
    Ref<GameObject> level(engine.world().find("Level"));
    int loadedEvents = 0;
    // Added after First has loaded, so only the two later loads of Second are counted.
    scenes.addSceneLoadedListener([&](int index, const std::string& name) {
        ++loadedEvents;
        EXPECT_EQ(index, scenes.indexOf(name));
    });

    // The load takes two frames here. After the first it has made progress but the old scene still
    // stands; the second completes it and removes the old objects.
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

    // Loads by index this time, and loads the scene that is already active. Keeper has to survive
    // this as well.
    auto again = scenes.loadSceneAsync(1);
    engine.runFrames(2);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(keeper);
    EXPECT_EQ(loadedEvents, 2);
}

// A scene that fails to build must not cost the player the one that is running: the old objects
// and the active name both stay.
TEST_F(SceneLoaderTest, AFailedAsyncLoadKeepsTheCurrentScene) {
    auto& scenes = SceneManager::get();
    // First has to be loaded before Second, because Second refers to Keeper and would otherwise
    // fail with a dangling reference.
    ASSERT_EQ(errorText(scenes.loadScene("First")), "");
    ASSERT_EQ(errorText(scenes.loadScene("Second")), "");
    Ref<GameObject> other(engine.world().find("Other"));
    Log::setCapture(true);
    auto op = scenes.loadSceneAsync("Broken");
    // One frame more than the two that a good load needs in the test above, so the failure has had
    // time to show.
    engine.runFrames(3);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("dangling reference"), std::string::npos);
    EXPECT_NE(log.find("Broken.json"), std::string::npos);
    EXPECT_TRUE(other);
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    // A name outside the build list fails at once, with no frame run in between.
    EXPECT_TRUE(scenes.loadSceneAsync("Nope")->failed());
}

// Uses both forms of instantiate, one taking a loaded prefab and one taking its name, and checks
// that the two copies are separate.
TEST_F(SceneLoaderTest, InstantiateBuildsALiveCopyAtAPose) {
    auto prefab = Prefab::load("Enemy");
    ASSERT_TRUE(prefab);
    GameObject* a = instantiate(**prefab, {5, 0, 0}, quatFromEuler({0, 90, 0}));
    GameObject* b = instantiate("Enemy", {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->transform().position().x, 5.0f);
    // The reference must lead to this copy's own head. A reference shared with the prefab or with
    // the other copy would fail here.
    EXPECT_EQ(a->getComponent<Recorder>()->target.get(), a->child("Body/Head"));
    // One awake per copy shows that instantiate runs the hooks itself, as no frame has been run
    // yet.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "enemy:awake"), 2);
    Log::setCapture(true);
    // An unknown prefab name gives a null pointer, so callers that pass a name have to check the
    // result.
    EXPECT_EQ(instantiate("Missing", {}, Quat(1, 0, 0, 0)), nullptr);
    Log::setCapture(false);
}

// Once a scene is built, the prefab trees nothing holds go: one held to
// spawn from later still spawns, and one asked for by name is read again.
TEST_F(SceneLoaderTest, PrefabTreesNoOneHoldsGoOnceTheSceneIsBuilt) {
    dir.write("prefabs/Shell.json", R"({"name": "Shell", "children": [{"name": "Brass",
        "components": [{"type": "Recorder", "label": "brass"}]}]})");
    // Replaces the fixture's Second scene. Gun keeps Shell in a field for later use, while Enemy
    // is needed only while Guard is being built.
    dir.write("scenes/Second.json", R"({"objects": [
        {"name": "Gun", "components": [{"type": "Recorder", "label": "gun", "spawns": "Shell"}]},
        {"prefab": "Enemy", "name": "Guard"}]})");
    ASSERT_EQ(errorText(SceneManager::get().loadScene("Second")), "");
    // Nothing refers to Enemy's tree after the build, so it has been dropped; Gun's spawns field
    // still holds Shell's.
    EXPECT_FALSE(Assets::isLoaded<Prefab>("Enemy"));
    EXPECT_TRUE(Assets::isLoaded<Prefab>("Shell"));
    engine.frame(1.0f / 60);

    auto* gun = engine.world().find("Gun")->getComponent<Recorder>();
    ASSERT_NE(gun->spawns, nullptr);
    // Spawns from the tree that Gun held through the clean-up. The child and its label show that
    // the tree is still whole.
    GameObject* shell = instantiate(*gun->spawns, {0, 1, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->child("Brass"), nullptr);
    EXPECT_EQ(shell->child("Brass")->getComponent<Recorder>()->label, "brass");
    // Enemy was dropped above, so this call has to load it again from its file.
    GameObject* guard = instantiate("Enemy", {2, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->tag(), "Enemy");
    // The value is the prefab's own 1. The override to 5 belongs to the scene First and must not
    // have changed the prefab.
    EXPECT_EQ(guard->child("Body/Head")->getComponent<Recorder>()->counter, 1);
    EXPECT_EQ(guard->getComponent<Recorder>()->target.get(), guard->child("Body/Head"));
}

}  // namespace
}  // namespace vantage::test
