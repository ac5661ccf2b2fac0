/*
 * Loads level 2, shows the fail panel and checks that the replay button is visible exactly when
 * Replayoffer has been told an attempt is kept, while the next button is visible either way.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "game/controls/Replayoffer.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The shipped end panel of level 2 offers REPLAY only while the run has the
// attempt kept (a run without a data folder keeps none).
TEST(ReplayofferTest, TheEndPanelOffersReplayOnlyForAKeptAttempt) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        // Each round builds its own engine, so the second does not start from the first one's
        // scene.
        Engine engine;
        Input::get().setScreenSize(1280, 720);
        Upgradepage::Initializedata();
        UIcontrol::Levelselected = 2;
        Upgradepage::Gunindexvalue = 0;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame2")), "");
        engine.runFrames(2, 1.0f / 60);
        ASSERT_TRUE(UIcontrol::Obj);
        UIcontrol::Obj->ShowLevelFail();
        // The panel is already open when the flag changes, so the button has to pick it up within
        // the two frames that follow.
        Replayoffer::setKept(kept);
        engine.runFrames(2, 1.0f / 60);
        GameObject* panel = engine.world().find("Canvas/Levelcompleteset");
        ASSERT_TRUE(panel);
        GameObject* card = panel->child("Card");
        const GameObject* button = card ? card->child("Replaybutton") : nullptr;
        const GameObject* next = card ? card->child("Nextbutton") : nullptr;
        ASSERT_TRUE(button && next);
        EXPECT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(button->activeInHierarchy(), kept);
        EXPECT_TRUE(next->activeInHierarchy());
    }
    // The flag is static and would otherwise carry true into later tests of the same process.
    Replayoffer::setKept(false);
}

}  // namespace
}  // namespace vantage::game
