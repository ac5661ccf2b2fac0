/*
 * Checks which assets folder is picked from an environment value, the executable's folder and a
 * built-in fallback. One table of cases runs against two temporary folders, one with a scene list
 * and one without.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AssetDir.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

TEST(AssetDirTest, ChoiceFollowsEnvironmentThenAnInstalledCopyThenTheBuiltInFolder) {
    TempDir installed;  // holds assets/scenes/build.json, as an installed copy does
    installed.write("assets/scenes/build.json", "[]");
    TempDir stray;  // an "assets" folder without the scene list
    stray.write("assets/readme.txt", "not the game's data");
    struct Case {
        const char* environment;
        std::string executableDir;
        std::string expected;
    };
    const std::string builtIn = "/src/assets";
    // An empty environment value counts as unset, so "" and null both fall through to the
    // executable's folder. That folder wins only if its assets hold the scene list.
    const Case cases[] = {
        {"/data/here", installed.str(), "/data/here"},
        {"", installed.str(), installed.file("assets")},
        {nullptr, installed.str(), installed.file("assets")},
        {nullptr, stray.str(), builtIn},
        {nullptr, "", builtIn},
        {nullptr, "/no/such/folder", builtIn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetDir::choose(c.environment, c.executableDir, builtIn), c.expected)
            << (c.environment ? c.environment : "null") << " | " << c.executableDir;
}

}  // namespace
}  // namespace vantage::test
