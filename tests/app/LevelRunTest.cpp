#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace vantage::app {
namespace {

// Runs the game; the report is the last line of standard output that is JSON.
nlohmann::json runReport(const std::string& args, int& status) {
    const std::string cmd = std::string(VANTAGE_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    nlohmann::json report;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{')
            report = nlohmann::json::parse(line, nullptr, false);
    return report;
}

TEST(LevelRunTest, LevelThreeLeftAloneRunsOutOfTimeAndFails) {
    test::TempDir data;
    int status = -1;
    const auto report = runReport(
        "--headless --level 3 --frames 24000 --seed 7 --report json --data-dir " + data.str(),
        status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(report.is_object()) << report;
    EXPECT_EQ(report.value("scene", ""), "Ingame1");
    EXPECT_EQ(report.value("level", 0), 3);
    EXPECT_EQ(report.value("result", ""), "fail") << report;
    EXPECT_EQ(report.value("Noofenemieskilled", -1), 0);
    EXPECT_EQ(report.value("coins", -1), 0);
    EXPECT_EQ(report.value("missionsUnlocked", 0), 1);
    EXPECT_FLOAT_EQ(report.value("timeLeft", -1.0f), 0);
    EXPECT_FLOAT_EQ(report.value("hitpoints", -1.0f), 100);
    EXPECT_GT(report.value("Leveltarget", 0), 0) << "no enemy registered with the level";
    EXPECT_TRUE(report.contains("Noofheadshots"));
}

}  // namespace
}  // namespace vantage::app
