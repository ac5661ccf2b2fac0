#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

const std::string kTimeline = std::string(VANTAGE_TEST_DATA) + "/boot_consent.json";

int lines(const std::string& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += !line.empty();
    return n;
}

// No arguments but a data folder: the boot screen, the consent form on the
// first run, then the menu; headless, the run ends there and says so.
TEST(BootRunTest, AFreshStartReachesTheMenuAndAsksForConsentOnce) {
    const TempDir data;
    const std::string dir = " --data-dir " + data.str();
    const auto first = runGame("--headless --report json --seed 1 --verbose" + dir);
    ASSERT_EQ(first.status, 0) << first.out;
    auto report = lastJsonLine(first.out);
    EXPECT_EQ(report["scene"], "Menu") << first.out;
    EXPECT_TRUE(report["boot"]["menu_reached"].get<bool>());
    EXPECT_LE(report["boot"]["menu_at_s"].get<double>(), 3.5);
    EXPECT_FALSE(report["boot"]["consent_given"].get<bool>()) << "nobody answered";
    EXPECT_NE(first.out.find("consent form shown"), std::string::npos);

    // The committed timeline accepts the form; the next run asks nothing.
    const auto accepted =
        runGame("--headless --report json --seed 1 --verbose --input " + kTimeline + dir);
    ASSERT_EQ(accepted.status, 0) << accepted.out;
    report = lastJsonLine(accepted.out);
    EXPECT_EQ(report["scene"], "Menu");
    EXPECT_TRUE(report["boot"]["consent_given"].get<bool>()) << accepted.out;
    EXPECT_NE(accepted.out.find("GDPR Consent Provided"), std::string::npos);

    const auto again = runGame("--headless --report json --seed 1 --verbose" + dir);
    EXPECT_EQ(again.out.find("consent form shown"), std::string::npos) << again.out;
    EXPECT_TRUE(lastJsonLine(again.out)["boot"]["consent_given"].get<bool>());
    // The first-install event went to the local event log once in all three runs.
    EXPECT_EQ(lines(data.file("events.jsonl")), 1);
}

TEST(BootRunTest, ThePlayTestOptionsShapeTheAdverts) {
    const TempDir data;
    const auto offline = runGame(
        "--headless --report json --ads offline,consent=done --verbose "
        "--data-dir " +
        data.str());
    ASSERT_EQ(offline.status, 0) << offline.out;
    EXPECT_EQ(lastJsonLine(offline.out)["scene"], "Menu");
    const auto bad = runGame("--headless --ads fill=maybe --data-dir " + data.str());
    EXPECT_EQ(bad.status, 64);
    EXPECT_NE(bad.out.find("--ads"), std::string::npos);
}

}  // namespace
}  // namespace vantage::test
