/*
 * Makes sounds at chosen places around the player's camera and checks which caption lines appear.
 * SetUp quiets the level and records the camera's position and level directions, from which the
 * cases work out where each sound goes. The helpers shotFrom, alertAt, hornAt and clockAt each
 * cause one cue through the game's own components, and shown runs one more frame before it reads
 * the lines. Lines last for seconds of game time, so the tests run whole stretches of frames to
 * let them go.
 */
#include "game/access/Captions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "game/ai/CheckAIplayeralert.h"
#include "game/ai/Gunfire.h"
#include "game/ai/Vehiclemove.h"
#include "game/controls/Controlsettings.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Lines = std::vector<std::string>;

// A shipped level with its heads-up display, its own characters frozen and
// its traffic silent, so that only the sounds a case makes are heard.
class CaptionsTest : public ::testing::Test {
public:
    void SetUp() override {
        Input::get().setScreenSize(1920, 1080);
        UIcontrol::Levelselected = 4;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame2")), "");
        engine.runFrames(2, kFrame);
        ASSERT_TRUE(UIcontrol::Obj && playercontroller::Obj && Captions::Obj);
        UIcontrol::Obj->DisEngageallAgents();
        // Stops the horns already scheduled; one going off during a case would add a line of its
        // own.
        for (Component* c : engine.world().components())
            if (auto* v = dynamic_cast<Vehiclemove*>(c))
                v->cancelInvoke(&Vehiclemove::MakeHornsound);
        eye = playercontroller::Obj->mycamera->transform().position();
        ahead = playercontroller::Obj->mycamera->transform().forward();
        right = playercontroller::Obj->mycamera->transform().right();
        // Flattened and brought back to length 1, so right * 60 means 60 units sideways at eye
        // height even when the camera looks down. The camera must not look straight up or down,
        // which would leave nothing to normalize.
        ahead.y = right.y = 0;
        ahead = glm::normalize(ahead);
        right = glm::normalize(right);
    }
    // Both tests end with captions on, so they are turned off for whatever runs next.
    void TearDown() override { Controlsettings::set(Controlsettings::Captions, 0); }

    // Sound makers, as the levels have them.
    void shotFrom(Vec3 at) {
        GameObject* g = GameObject::create("Shooter");
        // Inactive while it is set up, so Firstshot is in place before the gun starts running.
        g->setActive(false);
        g->transform().setPosition(at);
        auto* gun = g->addComponent<Gunfire>();
        gun->Firstshot = 0;
        g->setActive(true);
        // Stops at the first shot, with three frames as the limit; switching the object off
        // afterwards prevents a second one.
        for (int i = 0; i < 3 && gun->shotsFired() == 0; ++i)
            engine.frame(kFrame);
        EXPECT_EQ(gun->shotsFired(), 1);
        g->setActive(false);
    }
    void alertAt(Vec3 at) {
        GameObject* g = GameObject::create("Bomber");
        g->transform().setPosition(at);
        g->addComponent<CheckAIplayeralert>();
        // One frame lets the new component run and raise its alert before it is switched off.
        engine.frame(kFrame);
        g->setActive(false);
    }
    void hornAt(Vec3 at) {
        for (Component* c : engine.world().components())
            if (auto* v = dynamic_cast<Vehiclemove*>(c); v && v->gameObject().activeInHierarchy()) {
                // Borrows the first active vehicle and leaves it there; the cancel after the horn
                // drops any repeat that call scheduled.
                v->transform().setPosition(at);
                v->MakeHornsound();
                v->cancelInvoke(&Vehiclemove::MakeHornsound);
                return;
            }
        ADD_FAILURE() << "no vehicle in the level";
    }
    void clockAt(float seconds) {
        UIcontrol::Obj->LevelTimervalue = seconds;
        engine.frame(kFrame);
    }
    Lines shown() {
        engine.frame(kFrame);
        return Captions::Obj->shown();
    }

    Engine engine;
    Vec3 eye{0}, ahead{0, 0, 1}, right{1, 0, 0};
};

TEST_F(CaptionsTest, EachCueThatMattersIsCaptionedAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(CaptionsTest&)> make;
        Lines expected;
    };
    // Directions go by the larger part: 50 back and 20 right is about 22 degrees off straight
    // behind, so BEHIND. The near horn is about 32 units away (25 across, 20 down) and the far one
    // about 63, so the limit of hearing must lie between them. At 9.5 seconds the clock reads
    // 0:09, as part seconds are dropped, and the two frames run before reading take only about
    // 0.03 seconds.
    const Case cases[] = {
        {"shot from the left",
         [](auto& t) { t.shotFrom(t.eye - t.right * 60.0f); },
         {"◀ SHOT: LEFT"}},
        {"shot from the right",
         [](auto& t) { t.shotFrom(t.eye + t.right * 60.0f); },
         {"▶ SHOT: RIGHT"}},
        {"shot from ahead",
         [](auto& t) { t.shotFrom(t.eye + t.ahead * 80.0f - Vec3(0, 25, 0)); },
         {"▲ SHOT: AHEAD"}},
        {"shot from behind",
         [](auto& t) { t.shotFrom(t.eye - t.ahead * 50.0f + t.right * 20.0f); },
         {"▼ SHOT: BEHIND"}},
        {"alert", [](auto& t) { t.alertAt(t.eye + t.ahead * 70.0f); }, {"▲ ALERT: AHEAD"}},
        {"horn nearby",
         [](auto& t) { t.hornAt(t.eye + t.right * 25.0f - Vec3(0, 20, 0)); },
         {"▶ HORN: RIGHT"}},
        {"horn far off", [](auto& t) { t.hornAt(t.eye + t.ahead * 60.0f - Vec3(0, 20, 0)); }, {}},
        {"last ten seconds", [](auto& t) { t.clockAt(9.5f); }, {"TIME LEFT 0:09"}},
        {"eleven seconds left", [](auto& t) { t.clockAt(10.5f); }, {}},
    };
    // Every case runs with captions off first, where even a cue that matters must show nothing.
    for (bool on : {false, true}) {
        Controlsettings::set(Controlsettings::Captions, on ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", captions on" : ", captions off"));
            // Put back before the wait: a clock left at 9.5 would keep the time line up, while 100
            // less 3.2 seconds stays far above ten.
            UIcontrol::Obj->LevelTimervalue = 100;
            playercontroller::Obj->hitpoints = 100;        // the shots land now and then
            engine.runFrames(int(3.2f / kFrame), kFrame);  // the last case's line has gone
            // An empty start proves that the lines read next come from this case.
            ASSERT_EQ(shown(), Lines{});
            c.make(*this);
            EXPECT_EQ(shown(), on ? c.expected : Lines{});
        }
    }
}

TEST_F(CaptionsTest, LinesStackNewestLowestAndFadeAfterTheirTime) {
    Controlsettings::set(Controlsettings::Captions, 1);
    shotFrom(eye - right * 60.0f);
    hornAt(eye + right * 25.0f - Vec3(0, 20, 0));
    shotFrom(eye - right * 60.0f);  // the same again keeps one line, now the newest
    EXPECT_EQ(shown(), (Lines{"▶ HORN: RIGHT", "◀ SHOT: LEFT"}));
    engine.runFrames(int(2.0f / kFrame), kFrame);
    alertAt(eye + ahead * 70.0f);
    shotFrom(eye + right * 60.0f);
    // Four different captions have been made within three seconds, so it is the cap that gives
    // three here.
    EXPECT_EQ(shown().size(), 3u) << "three lines at most";
    EXPECT_EQ(shown().back(), "▶ SHOT: RIGHT");
    // Makes the older lines about 3.5 seconds old and the newer two about 1.5.
    engine.runFrames(int(1.5f / kFrame), kFrame);
    // The horn and the first shot are older than their three seconds.
    EXPECT_EQ(shown(), (Lines{"▲ ALERT: AHEAD", "▶ SHOT: RIGHT"}));
    // The end of the level clears them.
    UIcontrol::Obj->ShowLevelFail();
    // The two lines had about half their time left, so only the end of the level can have removed
    // them.
    EXPECT_EQ(shown(), Lines{});
}

}  // namespace
}  // namespace vantage::game
