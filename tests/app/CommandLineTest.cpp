/*
 * Checks the command line at two levels: parseCommandLine is called directly for option values and
 * refusals, while runGame starts the real program to look at its exit status and printed text. A
 * parse is judged by its error string, which is empty on success. The runs tell failures apart by
 * status: 64 for an option without its value, 1 for an unusable input timeline, 2 for no display.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

using test::runGame;

TEST(CommandLineTest, ParsesEveryOptionAndRefusesNonsense) {
    auto ok = parseCommandLine({"--headless", "--level", "3", "--rifle", "2", "--frames", "10",
                                "--seed", "7", "--data-dir", "/tmp/x", "--report", "json",
                                "--window", "800x600", "--input", "a.json"});
    // Fatal on purpose: the option values below mean something only after a parse without error.
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.level, 3);
    EXPECT_EQ(ok.options.rifle.value_or(-1), 2);
    EXPECT_EQ(ok.options.frames, 10);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.width, 800);
    EXPECT_EQ(ok.options.height, 600);

    // Each row is one whole command line that must fail by itself. The rows cover numbers outside
    // their range, values of the wrong form, missing values, an unknown option, and pairs that
    // exclude each other, such as a scene together with a level.
    const std::vector<std::vector<std::string>> bad = {{"--level", "0"},
                                                       {"--level", "16"},
                                                       {"--level"},
                                                       {"--frames", "-1"},
                                                       {"--window", "big"},
                                                       {"--report", "xml"},
                                                       {"--rifle", "1"},
                                                       {"--scene", "Menu", "--level", "2"},
                                                       {"--what"},
                                                       {"--headless", "--screenshot", "a.png"},
                                                       {"--frames", "0", "--screenshot", "a.png"},
                                                       {"--headless", "--gles"},
                                                       {"--popup", "Gift;Box"},
                                                       {"--popup"}};
    for (const auto& args : bad)
        EXPECT_NE(parseCommandLine(args).error, "") << args[0];
}

// Both https and plain http pass, the latter with a loopback address and port. Each address must
// come back unchanged in its own option, so a mix-up between the three would show.
TEST(CommandLineTest, RemoteAddressesMustBeWebAddresses) {
    const auto ok = parseCommandLine({"--config-url", "https://cdn.example/", "--location-url",
                                      "http://127.0.0.1:8765/", "--switches-url",
                                      "https://s.example/game.json"});
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.configUrl, "https://cdn.example/");
    EXPECT_EQ(ok.options.locationUrl, "http://127.0.0.1:8765/");
    EXPECT_EQ(ok.options.switchesUrl, "https://s.example/game.json");
    // Three options times four addresses make twelve refusals: an empty value, a local file, a
    // host without a scheme, and a scheme other than http or https.
    for (const char* option : {"--config-url", "--location-url", "--switches-url"})
        for (const char* url : {"", "file:///etc/passwd", "cdn.example", "ftp://cdn.example/"})
            EXPECT_NE(parseCommandLine({option, url}).error, "") << option << " " << url;
    EXPECT_NE(runGame("--help").out.find("no network request at all"), std::string::npos);
}

TEST(CommandLineTest, HeadlessRunsExitCleanlyAndLoadErrorsDoNot) {
    const auto help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    // A folder of its own: one copy of the game at a time may hold a data folder.
    const test::TempDir data;
    const auto run =
        runGame("--headless --frames 30 --seed 1 --report json --data-dir " + data.str());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"Boot\""), std::string::npos) << run.out;

    // The folder can be used again because the run before it has ended. The scene's name must
    // appear in the output, so the user learns which one failed to load.
    const auto missing = runGame("--headless --frames 3 --scene Nowhere --data-dir " + data.str());
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("Nowhere"), std::string::npos);

    EXPECT_EQ(runGame("--frames").status, 64);
}

// Input timelines are outside input: only regular files of a sane size, and
// refused before the scene is even looked at (here the scene does not exist,
// so an input refused later would be reported as the scene's error).
TEST(CommandLineTest, UnusableInputTimelinesAreRefusedBeforeTheScene) {
    const test::TempDir tmp;
    const std::string dir = tmp.str();
    // The && chain gives status 0 only if every step worked, so a half-built set of files stops
    // the test here. truncate sets the length without writing data, which makes a file just over
    // the 16 MB limit cheap to create.
    ASSERT_EQ(test::runCommand("rm -rf " + dir + " && mkdir -p " + dir + "/folder && mkfifo " +
                               dir + "/fifo && truncate -s 17M " + dir + "/huge.json")
                  .status,
              0);
    struct Case {
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {dir + "/fifo", "not a regular file"},
        {dir + "/folder", "is a folder"},
        {dir + "/huge.json", "larger than 16 MB"},
        {dir + "/missing.json", "cannot open the file"},
    };
    for (const Case& c : cases) {
        // Opening a fifo that has no writer can block, and /dev/zero never ends. The timeout turns
        // such a hang into a status other than 1, so the test fails instead of stalling.
        const auto run = runGame(
            "--headless --frames 1 --scene Nowhere --data-dir " + dir + "/data --input " + c.file,
            true, "timeout 60 ");
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find("bad input timeline: " + c.file + ": /: "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
        // Proves the order: the scene does not exist either, so its name in the output would mean
        // the scene was looked up as well.
        EXPECT_EQ(run.out.find("Nowhere"), std::string::npos) << run.out;
    }
    test::runCommand("rm -rf " + dir);
}

TEST(CommandLineTest, WithoutADisplayTheWindowBuildSaysHowToRunHeadless) {
    // The prefix removes the display variables for this run only, so the result is the same on a
    // desktop and on a build machine.
    const auto run =
        runGame("--frames 3", true, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vantage::app
