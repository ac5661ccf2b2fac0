#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// The reward table as the level scenes ship it (indexed by level number).
std::vector<int> shippedRewards() {
    std::ifstream in(std::string(VANTAGE_ASSET_DIR) + "/scenes/Ingame1.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> rewards;
    const auto find = [&](const nlohmann::json& j, auto& self) -> void {
        if (!rewards.empty()) return;
        if (j.is_object()) {
            if (j.contains("LevelRewardvalues")) {
                rewards = j["LevelRewardvalues"].get<std::vector<int>>();
                return;
            }
            for (const auto& [key, value] : j.items())
                self(value, self);
        } else if (j.is_array()) {
            for (const auto& value : j)
                self(value, self);
        }
    };
    find(scene, find);
    return rewards;
}

nlohmann::json play(int level, const test::TempDir& data) {
    const std::string args = "--headless --level " + std::to_string(level) +
                             " --seed 1 --report json --input " + VANTAGE_TEST_DATA + "/win_level" +
                             std::to_string(level) + ".json --data-dir " + data.str();
    const test::CommandRun run = test::runGame(args, false);
    EXPECT_EQ(run.status, 0) << "level " << level;
    return test::lastJsonLine(run.out);
}

// The fifteen missions in order on one store from a fresh start, the tutorial
// first, each through its committed scripted win: every one is won, pays its
// reward once and opens the next; a replay afterwards still wins and pays
// nothing. The run enters each level the way the game's --level entry does
// (rifle 0).
TEST(AllMissions, EachScriptedWinPaysOnceAndUnlocksTheNext) {
    const std::vector<int> rewards = shippedRewards();
    ASSERT_EQ(rewards.size(), 16u);
    test::TempDir data;
    int coins = 0;
    for (int level = 1; level <= 15; ++level) {
        const nlohmann::json r = play(level, data);
        ASSERT_TRUE(r.is_object()) << "level " << level;
        EXPECT_EQ(r.value("result", ""), "complete") << r;
        EXPECT_GT(r.value("Leveltarget", 0), 0) << r;
        EXPECT_EQ(r.value("Noofenemieskilled", -1), r.value("Leveltarget", 0)) << r;
        coins += rewards[size_t(level)];
        EXPECT_EQ(r.value("coins", -1), coins) << r;
        EXPECT_EQ(r.value("missionsUnlocked", 0), level + 1) << r;
    }
    const nlohmann::json replay = play(4, data);
    EXPECT_EQ(replay.value("result", ""), "complete") << replay;
    EXPECT_EQ(replay.value("coins", -1), coins) << replay;
    EXPECT_EQ(replay.value("missionsUnlocked", 0), 16) << replay;
}

}  // namespace
}  // namespace vantage::app
