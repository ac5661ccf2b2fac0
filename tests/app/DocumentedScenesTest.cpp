#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vantage {
namespace {

// The maintainers' map lists the build list scene by scene; a scene added to
// one and not the other is a newcomer's first surprise.
TEST(DocumentedScenesTest, TheArchitectureTableMatchesTheBuildList) {
    std::ifstream build(std::string(VANTAGE_ASSET_DIR) + "/scenes/build.json");
    ASSERT_TRUE(build) << "no build list";
    const auto list = nlohmann::json::parse(build, nullptr, false);
    ASSERT_TRUE(list.is_object() && list.contains("scenes")) << list;
    const auto scenes = list["scenes"].get<std::vector<std::string>>();

    std::ifstream doc(std::string(VANTAGE_ASSET_DIR) + "/../docs/architecture.md");
    ASSERT_TRUE(doc) << "no docs/architecture.md";
    // Rows of the table: "  | 2 | `Ingame1` | ... |".
    const std::regex row(R"(^\s*\|\s*(\d+)\s*\|\s*`([A-Za-z0-9_]+)`\s*\|)");
    std::vector<std::string> documented;
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        EXPECT_EQ(std::stoul(m[1].str()), documented.size()) << line;
        documented.push_back(m[2].str());
    }
    EXPECT_EQ(documented, scenes);
}

}  // namespace
}  // namespace vantage
