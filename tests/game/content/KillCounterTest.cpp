/*
 * Kills the enemies of levels 2 and 3 one by one and compares the on-screen count with the number
 * of kills so far. Each kill goes through CheckHealth, and the text is read before another frame
 * runs, so the kill itself has to update it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ai/AIproperties.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// In the shipped levels the counter on screen follows every kill, the last one
// included, from the first second's "0 / N" on.
TEST(KillCounterTest, CounterReadsEveryKillInTheShippedLevels) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(70, 1.0f / 60);
        UIcontrol* ui = UIcontrol::Obj.get();
        ASSERT_TRUE(ui && ui->Targettext);
        std::vector<AIproperties*> enemies;
        for (Component* c : engine.world().components())
            if (auto* ai = dynamic_cast<AIproperties*>(c);
                ai && ai->isActiveAndEnabled() && ai->_Typeofplayer == AIplayertype::AIPlayer)
                enemies.push_back(ai);
        const int target = UIcontrol::Leveltarget;
        // With one enemy per point of the target, the loop ends exactly on it: for a target of 5
        // the text runs from "0 / 5" to "5 / 5".
        ASSERT_EQ(int(enemies.size()), target);
        ASSERT_GT(target, 1);
        const std::string of = " / " + std::to_string(target);
        EXPECT_EQ(ui->Targettext->text, "0" + of);
        int kills = 0;
        for (AIproperties* enemy : enemies) {
            enemy->CheckHealth(100000);
            EXPECT_EQ(ui->Targettext->text, std::to_string(++kills) + of);
            engine.runFrames(2, 1.0f / 60);
        }
    }
}

}  // namespace
}  // namespace vantage::game
