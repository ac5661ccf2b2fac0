/*
 * Feeds broken files to the engine's loaders and checks the LoadError that comes back. The first
 * test fills a temporary folder, points the shared asset root at it, and runs a table of load
 * calls whose differing result types are reduced to an optional error. The asset root and cache
 * are process-wide, so the old root is saved before the switch and put back once the table is
 * done. The second test calls readRegularFile directly with a small cap, on paths that include
 * links, a pipe, a folder and an endless device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "../core/CoreTestComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ReadFile.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

// Drops the loaded value and keeps the error, so loaders with different result types fit one
// function signature in the table below. An empty optional means the load succeeded, which the
// table treats as a test failure.
template <typename T>
std::optional<LoadError> errorOf(const LoadResult<T>& r) {
    if (r) return std::nullopt;
    return r.error();
}

// Every loader of data or outside input answers a bad file the same way: one
// LoadError with the file, the place in it and the reason, and a message that
// is those three joined.
TEST(LoadErrorTest, EveryLoaderReportsFilePlaceAndReason) {
    Engine engine;
    TempDir dir;
    const std::string previousRoot = Assets::root();
    Assets::setRoot(dir.str());
    Assets::clearCache();
    // The build list names the scene Bad, and it has to be on disk before loadBuildList runs
    // below.
    dir.write("scenes/build.json", R"({"scenes": ["Bad"]})");
    dir.write("scenes/Bad.json", R"({"objects": [{"name": "A", "layer": 99}]})");
    dir.write("prefabs/Broken.json", "{\n  \"name\": \"Broken\",\n  oops\n}");
    dir.write("anim/Machine.json", R"({"states": [{"name": "Idle", "speed": "fast"}]})");
    dir.write("anim/clips/Wave.json", R"({"length": -1})");
    dir.write("timeline.json", R"({"events": [{"frame": 0, "type": "warp"}]})");
    dir.write("doc.json", "[[[" + std::string(2000, '[') + "]]]");
    // 1e400 is beyond even a double, whose largest value is about 1.8e308, so reading the document
    // fails before a loader could look at the field. That is why the expected place is empty.
    dir.write("huge.json", R"({"length": 1e400})");
    SceneManager::get().loadBuildList();

    const struct {
        const char* loader;
        std::function<std::optional<LoadError>()> load;
        std::string file;
        std::string place;
        std::string reason;
    } cases[] = {
        {"scene", [] { return errorOf(SceneManager::get().loadScene("Bad")); },
         dir.file("scenes/Bad.json"), "/objects/0/layer", "layer must be 0-31"},
        {"prefab", [] { return errorOf(Prefab::load("Broken")); }, dir.file("prefabs/Broken.json"),
         "line 3", "not valid JSON"},
        {"missing prefab", [] { return errorOf(Prefab::load("Nowhere")); },
         dir.file("prefabs/Nowhere.json"), "", "unknown prefab 'Nowhere'"},
        {"animator", [] { return errorOf(AnimatorController::load("Machine")); },
         dir.file("anim/Machine.json"), "/states/0/speed", "expected a number"},
        {"clip", [] { return errorOf(AnimationClip::load("Wave")); },
         dir.file("anim/clips/Wave.json"), "/length", "expected a positive number"},
        {"input timeline",
         [&] { return errorOf(ScriptedInput::loadFile(dir.file("timeline.json"))); },
         dir.file("timeline.json"), "/events/0/type", "unknown event type 'warp'"},
        {"json document", [&] { return errorOf(readJsonFile(dir.file("doc.json"))); },
         dir.file("doc.json"), "line 1", "nested deeper than 1000 levels"},
        {"json number", [&] { return errorOf(readJsonFile(dir.file("huge.json"))); },
         dir.file("huge.json"), "", "number overflow"},
    };
    // File and place must match exactly, while the reason only has to contain the expected words,
    // so a loader may add detail to it.
    for (const auto& c : cases) {
        const auto e = c.load();
        ASSERT_TRUE(e) << c.loader << " accepted a bad file";
        EXPECT_EQ(e->file, c.file) << c.loader;
        EXPECT_EQ(e->place, c.place) << c.loader;
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << c.loader << ": " << e->reason;
        // An empty place is printed as "/" in the joined message, so a missing prefab reads as
        // file, then "/", then the reason.
        EXPECT_EQ(std::string(e->what()),
                  c.file + ": " + (c.place.empty() ? "/" : c.place) + ": " + e->reason)
            << c.loader;
    }
    Assets::setRoot(previousRoot);
    Assets::clearCache();
}

// Only regular files of at most the cap are read; nothing else blocks or is
// read without end.
TEST(LoadErrorTest, OnlyRegularFilesWithinTheCapAreRead) {
    TempDir dir;
    // One file is exactly at the cap of 100 bytes and the next is one byte over, which pins the
    // limit as inclusive.
    dir.write("small.txt", std::string(100, 'x'));
    dir.write("large.txt", std::string(101, 'x'));
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not check the file type would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink(dir.file("small.txt"), dir.file("link.txt"));
    // The device yields zero bytes without end. The link to it shows that the type of the target
    // counts, not that of the link, just as link.txt is read because its target is a plain file.
    std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
    const struct {
        std::string path;
        std::string reason;  // "" when the file is read
    } cases[] = {
        {dir.file("small.txt"), ""},
        {dir.file("link.txt"), ""},
        {dir.file("large.txt"), "is larger than 100 bytes"},
        {dir.file("fifo"), "is not a regular file"},
        {dir.file("zero"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.file("folder"), "is a folder"},
        {dir.file("missing"), "cannot open the file"},
    };
    for (const auto& c : cases) {
        const auto text = readRegularFile(c.path, 100);
        if (c.reason.empty()) {
            ASSERT_TRUE(text) << text.error().what();
            EXPECT_EQ(text->size(), 100u);
            continue;
        }
        ASSERT_FALSE(text) << c.path;
        EXPECT_EQ(text.error().file, c.path);
        EXPECT_NE(text.error().reason.find(c.reason), std::string::npos) << text.error().reason;
    }
    // The same 101 bytes are refused under a cap of 100 and read under the default cap, so the
    // refusal comes from the argument and not from the file.
    EXPECT_FALSE(readRegularFile(dir.file("large.txt"), 100));
    EXPECT_TRUE(readRegularFile(dir.file("large.txt")));
}

}  // namespace
}  // namespace vantage::test
