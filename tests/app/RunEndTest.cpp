#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run with no end of its own, stopped by a signal once its scene is up.
TEST(RunEndTest, SignalsEndARunCleanlyWithItsReport) {
    for (const char* signal : {"INT", "TERM"}) {
        test::TempDir data;
        const std::string out = data.file("out.txt");
        const std::string log = data.file("vantage.log");
        // The script waits for the scene and a second more, so its first
        // frames have run, signals, and kills only a game that did not stop
        // within 60 s (its status then fails the test).
        const auto run = test::runCommand(
            std::string(VANTAGE_BINARY) + " --headless --scene Menu --seed 1 --report json" +
            " --data-dir " + data.str() + " >" + out + " 2>/dev/null & pid=$!\n" +
            "for i in $(seq 1 1200); do grep -q 'scene loaded' " + log +
            " 2>/dev/null && break; sleep 0.1; done\n" + "sleep 1\nkill -" + signal + " $pid\n" +
            "for i in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n" +
            "kill -KILL $pid 2>/dev/null; wait $pid; echo \"status=$?\"");
        EXPECT_NE(run.out.find("status=0"), std::string::npos) << signal << ": " << run.out;
        const auto report = test::lastJsonLine(readFile(out));
        ASSERT_TRUE(report.is_object()) << signal << ": " << readFile(out);
        EXPECT_EQ(report.value("scene", ""), "Menu") << signal;
        EXPECT_GT(report.value("frames", 0), 0) << signal;
        EXPECT_NE(readFile(log).find("stopped by signal"), std::string::npos) << signal;
    }
}

// Ordinary lines are for the log file; stderr has errors, and everything
// only when asked.
TEST(RunEndTest, StderrShowsErrorsAndWithVerboseEveryLine) {
    struct Case {
        const char* flags;
        bool ordinaryOnStderr;
    };
    for (const Case c : {Case{"", false}, Case{"--verbose", true}}) {
        test::TempDir data;
        const auto run = test::runCommand(std::string(VANTAGE_BINARY) +
                                          " --headless --level 2 --frames 30 --seed 1 " + c.flags +
                                          " --data-dir " + data.str() + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 0) << c.flags << ": " << run.out;
        EXPECT_EQ(run.out.find("[info]") != std::string::npos, c.ordinaryOnStderr)
            << c.flags << ": " << run.out;
        EXPECT_NE(readFile(data.file("vantage.log")).find("[info] scene loaded: Ingame2"),
                  std::string::npos)
            << c.flags;
    }
    const auto missing = test::runGame("--headless --frames 3 --scene Nowhere --data-dir " +
                                           testing::TempDir() + "/vantage-quiet-test",
                                       true);
    EXPECT_NE(missing.out.find("[error]"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace vantage::app
