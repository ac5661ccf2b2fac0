/*
 * Checks on the shipped levels that the player stays on his vantage point. ShippedLevel loads a
 * level into an engine of its own and finds the player and the active Setplayerposition marker.
 * One test walks him against the edge and expects no reset; the other puts him far below and
 * expects exactly one, back at the marker.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "game/level/Levelshandler.h"
#include "game/level/Setplayerposition.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60;

// The pointers lead into this engine's scene and are good only while the object lives. Either
// stays null when nothing is found, so tests assert both before calling height or roof.
struct ShippedLevel {
    Engine engine;
    playercontroller* player = nullptr;
    Setplayerposition* marker = nullptr;

    explicit ShippedLevel(int level) {
        UIcontrol::Levelselected = level;
        // A constructor can't use a fatal assertion, so a failed load is only recorded here.
        const std::string error =
            test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level)));
        EXPECT_EQ(error, "");
        engine.runFrames(5, kFrame);
        player = playercontroller::Obj.get();
        for (Component* c : engine.world().components())
            if (auto* m = dynamic_cast<Setplayerposition*>(c); m && m->isActiveAndEnabled())
                marker = m;
    }
    float height() const { return player->transform().position().y; }
    float roof() const { return marker->transform().position().y; }
};

// Holding a direction key into the roof's edge for 10 s leaves the player up
// there: the bounds stop him, not the fall reset.
TEST(VantageBoundsTest, WalkingIntoTheEdgeKeepsThePlayerOnTheRoof) {
    for (int level : {2, 3}) {
        for (Key key : {Key::W, Key::A, Key::D}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", key " + std::to_string(int(key)));
            ShippedLevel l(level);
            ASSERT_TRUE(l.player && l.marker);
            const Vec3 start = l.player->transform().position();
            Input::get().post(InputEvent::keyDown(key));
            l.engine.runFrames(600, kFrame);
            Input::get().post(InputEvent::keyUp(key));
            l.engine.runFrames(30, kFrame);
            const Vec3 end = l.player->transform().position();
            // Measured on the ground plane only. Without this check a key that moved nobody would
            // pass the two below.
            EXPECT_GT(glm::distance(Vec2(end.x, end.z), Vec2(start.x, start.z)), 0.2f)
                << "the player never walked";
            EXPECT_NEAR(l.height(), l.roof(), 0.5f);
            EXPECT_EQ(l.marker->resets(), 0);
        }
    }
}

// However he gets below the vantage point, in any set-up, he is put back on it.
TEST(VantageBoundsTest, FallingBelowTheVantagePointReturnsToTheMarker) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ShippedLevel l(level);
        ASSERT_TRUE(l.player && l.marker);
        const Vec3 at = l.marker->transform().position();
        // Cancels the marker's height, leaving him at y = 0.5 and 30 m to the side: with the
        // marker at 20, 20 - 20 + 0.5.
        l.player->transform().setPosition(at + Vec3(30, -at.y + 0.5f, 0));
        l.engine.runFrames(10, kFrame);
        // Ten frames have run, so a reset that kept repeating would show as more than one.
        EXPECT_EQ(l.marker->resets(), 1);
        EXPECT_LT(glm::distance(l.player->transform().position(), at), 0.5f);
    }
}

}  // namespace
}  // namespace vantage::game
