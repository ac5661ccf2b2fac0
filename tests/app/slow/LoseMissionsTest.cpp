#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/level/UIcontrol.h"
#include "support/RunGame.h"
#include "support/SceneField.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// What the end panel's cause line says when the mission is lost.
enum class Loss {
    Innocent,  // the player shot a bystander or a hostage
    Own,       // the mission's own line: an escape, a bomb, a wounded gunman left standing
    Hostage,   // a hostage taker fired
    Killed,
    Time
};

struct LoseCase {
    int level;
    Loss loss;
};

// Each mission lost by what it is built around (tests/data/lose_levelN.json,
// planned by `vantage_win_timeline --level N --lose`).
const LoseCase kCases[] = {
    {1, Loss::Time},     {2, Loss::Own},  {3, Loss::Own},       {4, Loss::Own},
    {5, Loss::Hostage},  {6, Loss::Own},  {7, Loss::Killed},    {8, Loss::Own},
    {9, Loss::Innocent}, {10, Loss::Own}, {11, Loss::Innocent}, {12, Loss::Own},
    {13, Loss::Own},     {14, Loss::Own}, {15, Loss::Own},
};

// The level's own cause line as its scene ships it.
std::string shippedCause(int level) {
    const nlohmann::json causes =
        test::shippedSceneField(level % 2 == 0 ? "Ingame2" : "Ingame1", "AllLevelCausetexts");
    if (!causes.is_array() || size_t(level) > causes.size()) return "";
    return causes[size_t(level - 1)].get<std::string>();
}

std::string expected(const LoseCase& c) {
    switch (c.loss) {
        case Loss::Innocent:
            return "YOU'VE KILLED AN INNOCENT!";
        case Loss::Own:
            return shippedCause(c.level);
        case Loss::Hostage:
            return "THE HOSTAGE WAS EXECUTED!";
        case Loss::Killed:
            return game::UIcontrol::kKilledCause;
        case Loss::Time:
            return game::UIcontrol::kTimeCause;
    }
    return "";
}

// Every mission from a fresh store through its committed losing timeline: the
// end panel fails it with its own cause, and nothing is paid or unlocked.
TEST(LoseMissions, EachMissionFailsByItsOwnCause) {
    for (const LoseCase& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const std::string want = expected(c);
        ASSERT_FALSE(want.empty());
        test::TempDir data;
        const test::CommandRun run = test::runGame(
            "--headless --level " + std::to_string(c.level) + " --seed 1 --report json --input " +
                VANTAGE_TEST_DATA + "/lose_level" + std::to_string(c.level) + ".json --data-dir " +
                data.str(),
            false);
        EXPECT_EQ(run.status, 0);
        const nlohmann::json r = test::lastJsonLine(run.out);
        ASSERT_TRUE(r.is_object()) << run.out;
        EXPECT_EQ(r.value("result", ""), "fail") << r;
        EXPECT_EQ(r.value("heading", ""), game::UIcontrol::kFailHeading) << r;
        EXPECT_EQ(r.value("cause", ""), want) << r;
        EXPECT_EQ(r.value("coins", -1), 0) << r;
        EXPECT_EQ(r.value("missionsUnlocked", 0), 1) << r;
    }
}

}  // namespace
}  // namespace vantage::app
