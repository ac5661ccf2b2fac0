#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "support/RunGame.h"

namespace vantage::app {
namespace {

using test::runGame;

TEST(CommandLineTest, ParsesEveryOptionAndRefusesNonsense) {
    auto ok = parseCommandLine({"--headless", "--level", "3", "--rifle", "2", "--frames", "10",
                                "--seed", "7", "--data-dir", "/tmp/x", "--report", "json",
                                "--window", "800x600", "--input", "a.json"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.level, 3);
    EXPECT_EQ(ok.options.rifle.value_or(-1), 2);
    EXPECT_EQ(ok.options.frames, 10);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.width, 800);
    EXPECT_EQ(ok.options.height, 600);

    const std::vector<std::vector<std::string>> bad = {
        {"--level", "0"},    {"--level", "16"},
        {"--level"},         {"--frames", "-1"},
        {"--window", "big"}, {"--report", "xml"},
        {"--rifle", "1"},    {"--scene", "Menu", "--level", "2"},
        {"--what"},          {"--headless", "--screenshot", "a.png"}};
    for (const auto& args : bad)
        EXPECT_NE(parseCommandLine(args).error, "") << args[0];
}

TEST(CommandLineTest, HeadlessRunsExitCleanlyAndLoadErrorsDoNot) {
    const auto help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    const auto run = runGame("--headless --frames 30 --seed 1 --report json --data-dir " +
                             testing::TempDir() + "/vantage-app-test");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"Boot\""), std::string::npos) << run.out;

    const auto missing = runGame("--headless --frames 3 --scene Nowhere");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("Nowhere"), std::string::npos);

    EXPECT_EQ(runGame("--frames").status, 64);
}

TEST(CommandLineTest, WithoutADisplayTheWindowBuildSaysHowToRunHeadless) {
    const auto run =
        runGame("--frames 3", true, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vantage::app
