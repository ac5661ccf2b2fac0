/*
 * Checks that input written down as JSON is parsed, refused with a precise error when wrong, and
 * played back frame by frame into the normal Input. parse turns text into a timeline, play starts
 * a timeline on the running engine, and install does both from a file and answers false after
 * logging an error. Once playing, a script acts as the engine's frames are run, with frame 0 being
 * the first frame after play. The replay test compares text traces of two runs, so any difference
 * in what a game could see shows up.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../ui/UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

// The events are not in order of time, and some are placed by frame and others by seconds, so the
// player has to sort them onto one timeline. At 60 frames a second, 0.2 s is frame 12 and 0.25 s
// is frame 15. Key names are matched without regard to case, as W is pressed as "W" and released
// as "w".
constexpr const char* kScript = R"({"events": [
    {"frame": 0, "type": "touchDown", "finger": 2, "position": [1500, 900]},
    {"frame": 1, "type": "touchMove", "finger": 2, "position": [1520, 880]},
    {"frame": 3, "type": "touchUp", "finger": 2},
    {"frame": 2, "type": "key", "key": "F", "action": "tap"},
    {"frame": 4, "type": "key", "key": "W", "action": "down"},
    {"time": 0.2, "type": "key", "key": "w", "action": "up"},
    {"frame": 5, "type": "drag", "from": [200, 540], "to": [400, 540], "frames": 4},
    {"time": 0.25, "type": "click", "path": "Canvas/Go"},
    {"frame": 30, "type": "drag", "finger": 1, "from": [1000, 100], "to": [1100, 100], "duration": 0.1}
]})";

// Plays the script on a fresh engine with a button and a slider, and writes
// down what the game could see every frame.
std::string replay(const InputTimeline& timeline) {
    // Lets the UI fixture be used as a plain local object. It needs a TestBody because googletest
    // leaves that pure virtual, and the using lines make the inherited members reachable from
    // here.
    struct Scene : UiFixture {
        void TestBody() override {}
        using UiFixture::element;
        using UiFixture::engine;
    } scene;
    GameObject* go = scene.element("Go", {1700, 200}, {200, 200});
    int clicks = 0;
    go->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // The track is 400 wide around x = 400, so it runs from 200 to 600. The scripted drag from 200
    // to 400 therefore ends at its middle.
    GameObject* track = scene.element("Track", {400, 540}, {400, 40});
    auto* slider = track->addComponent<Slider>();
    ScriptedInput& script = ScriptedInput::play(timeline);
    std::ostringstream trace;
    Input& input = Input::get();
    // The last event is a drag from frame 30 lasting 0.1 s, which is 6 frames, so 45 frames
    // outlast the script and finished must be true afterwards.
    for (int frame = 0; frame < 45; ++frame) {
        scene.engine.frame(1.0f / 60);
        trace << frame << ":";
        // Writes id, position and phase number for each touch. In the expected lines below 0 is
        // Began, 1 Moved, 2 Stationary and 3 Ended.
        for (const Touch& t : input.touches())
            trace << " t" << t.fingerId << "@" << t.position.x << "," << t.position.y << "/"
                  << int(t.phase);
        trace << " F" << input.getKey(Key::F) << " W" << input.getKey(Key::W) << " s"
              << slider->value << " c" << clicks << "\n";
    }
    EXPECT_TRUE(script.finished());
    return trace.str();
}

TEST(ScriptedInputTest, ReplayingAScriptTwiceGivesTheSameFrames) {
    const auto loaded = ScriptedInput::parse(kScript, "script.json");
    ASSERT_TRUE(loaded) << loaded.error().what();
    const std::string first = replay(*loaded);
    // Each call builds its own engine and scene, so equal traces mean that the result depends on
    // the script alone. The fixed expectations below then guard against two runs that are equal
    // but wrong.
    EXPECT_EQ(first, replay(*loaded));

    // Split by line so that the index into the list is the frame number.
    std::istringstream lines(first);
    std::vector<std::string> frame;
    for (std::string l; std::getline(lines, l);)
        frame.push_back(l);
    // The script calls the finger 2, but the game sees it as 0, the lowest free id.
    EXPECT_EQ(frame[0], "0: t0@1500,900/0 F0 W0 s0 c0");
    EXPECT_EQ(frame[1], "1: t0@1520,880/1 F0 W0 s0 c0");
    // The tap on F begins in this frame and is over in the next, so F reads 1 here and 0 in the
    // line after.
    EXPECT_EQ(frame[2], "2: t0@1520,880/2 F1 W0 s0 c0");
    EXPECT_EQ(frame[3], "3: t0@1520,880/3 F0 W0 s0 c0") << "lifted where it was";
    EXPECT_EQ(frame[4], "4: F0 W1 s0 c0");
    // The drag across the slider's left half ends at its middle.
    EXPECT_EQ(frame[9], "9: t0@400,540/3 F0 W1 s0.5 c0");
    // W was pressed in frame 4 and its release at 0.2 s falls on frame 12.
    EXPECT_NE(frame[12].find("W0"), std::string::npos) << frame[12];
    EXPECT_NE(frame[16].find("c1"), std::string::npos) << "clicked at 0.25 s: " << frame[16];
    // The second drag starts in frame 30 and lasts 0.1 s, or 6 frames, so the finger lifts at its
    // end point in frame 36.
    EXPECT_NE(frame[36].find("t0@1100,100/3"), std::string::npos) << frame[36];
}

// Each bad script must be refused by parse, before anything is played, with an error that leads a
// script's writer to the spot.
TEST(ScriptedInputTest, BadScriptsNameFilePointerAndReason) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* reason;
    };
    // A wrong value is reported at its own field, while a missing or conflicting one is reported
    // at the event, as there is no single field to point to. An empty pointer means the whole
    // document, and text that is not JSON gets a line number instead. The value 1e39 is valid JSON
    // but too large for a float.
    const Case cases[] = {
        {"[1, 2]", "", "expected an object"},
        {R"({"events": 3})", "/events", "expected a list"},
        {R"({"events": [], "speed": 2})", "/speed", "unknown field"},
        {R"({"events": [{"type": "touchDown", "position": [1, 2]}]})", "/events/0",
         "exactly one of \"frame\" and \"time\""},
        {R"({"events": [{"frame": -1, "type": "focusLost"}]})", "/events/0/frame", "at least 0"},
        {R"({"events": [{"frame": 1, "type": "jump"}]})", "/events/0/type", "unknown event type"},
        {R"({"events": [{"frame": 1, "type": "key", "key": "Hyper"}]})", "/events/0/key",
         "unknown key"},
        {R"({"events": [{"frame": 1, "type": "touchMove", "position": [1]}]})",
         "/events/0/position", "expected [x, y]"},
        {R"({"events": [{"time": 1, "type": "drag", "from": [0, 0], "to": [1, 1]}]})", "/events/0",
         "exactly one of \"duration\" and \"frames\""},
        {R"({"events": [{"frame": 0, "type": "click", "path": ""}]})", "/events/0/path",
         "object path"},
        {R"({"events": [{"frame": 1, "type": "key", "key": "F", "action": 1}]})",
         "/events/0/action", "expected \"down\""},
        {"{not json", "line 1", "not valid JSON"},
        {R"({"events": [{"frame": 1, "type": "touchDown", "position": [1e39, 2]}]})",
         "/events/0/position/0", "float's range"},
        {R"({"events": [{"time": 1e300, "type": "focusLost"}]})", "/events/0/time",
         "float's range"},
        {R"({"events": [{"frame": 1, "type": "padButton", "pad": "turbo"}]})", "/events/0/pad",
         "unknown controller input"},
        {R"({"events": [{"frame": 1, "type": "padAxis", "pad": "start", "value": 1}]})",
         "/events/0/pad", "unknown controller input"},
        {R"({"events": [{"frame": 1, "type": "padAxis", "pad": "leftX", "value": 2}]})",
         "/events/0/value", "from -1 to 1"},
        {R"({"events": [{"frame": 1, "type": "wheel"}]})", "/events/0", "missing \"delta\""},
        {R"({"events": [{"frame": 1, "type": "key", "key": "F", "pad": "a"}]})", "/events/0/pad",
         "only controller events"},
    };
    for (const Case& c : cases) {
        const auto loaded = ScriptedInput::parse(c.text, "bad.json");
        // The name given here is only a label for error messages; the text itself comes from the
        // table.
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_EQ(loaded.error().file, "bad.json");
        EXPECT_EQ(loaded.error().place, c.pointer) << c.text;
        EXPECT_NE(loaded.error().reason.find(c.reason), std::string::npos)
            << c.text << " -> " << loaded.error().reason;
    }
}

// The desktop's wheel and a controller, scripted as the window reports them.
TEST(ScriptedInputTest, WheelAndControllerEventsReachTheInputSystem) {
    // The expectations below run in step with the script: each call to frame plays the next frame
    // number, starting from 0.
    Engine engine;
    const auto loaded = ScriptedInput::parse(R"({"events": [
        {"frame": 0, "type": "wheel", "delta": 2},
        {"frame": 1, "type": "padButton", "pad": "Start"},
        {"frame": 1, "type": "padAxis", "pad": "rightTrigger", "value": 1},
        {"frame": 2, "type": "padButton", "pad": "a", "action": "down"},
        {"frame": 3, "type": "padAxis", "pad": "leftX", "value": -0.6},
        {"frame": 4, "type": "padRemoved"}]})",
                                             "pad.json");
    ASSERT_TRUE(loaded) << loaded.error().what();
    ScriptedInput::play(*loaded);
    Input& input = Input::get();
    engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 2);
    // The wheel belongs to the mouse, so turning it must not make the game believe that a
    // controller is in use.
    EXPECT_FALSE(input.padInUse());
    // The Start button has no action in the script and is treated as a tap: down in this frame, up
    // in the next.
    engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 0) << "a wheel step counts for one frame";
    EXPECT_TRUE(input.getPadButtonDown(PadButton::Start));
    EXPECT_FLOAT_EQ(input.getPadAxis(PadAxis::RightTrigger), 1);
    EXPECT_TRUE(input.padInUse());
    engine.frame(1.0f / 60);
    EXPECT_TRUE(input.getPadButtonUp(PadButton::Start)) << "a tap lets go on the next frame";
    EXPECT_TRUE(input.getPadButton(PadButton::A));
    engine.frame(1.0f / 60);
    // The numbers fit a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5, with the sign kept.
    EXPECT_FLOAT_EQ(input.getPadAxis(PadAxis::LeftX), -0.5f) << "rescaled past the dead zone";
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.5f);
    // The script never releases A or centres the stick. Removing the controller has to do both, or
    // the game would go on moving with no controller there.
    engine.frame(1.0f / 60);
    EXPECT_FALSE(input.getPadButton(PadButton::A)) << "a controller that goes lets go";
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0);
    EXPECT_FALSE(input.padInUse());
}

// Checks the entry point that works from a file: it answers false and logs the reason when the
// file is missing or wrong, and plays the script when it is good.
TEST(ScriptedInputTest, InstallReadsAFileAndRefusesABadOne) {
    Engine engine;
    TempDir dir;
    dir.write("good.json", R"({"events": [{"frame": 0, "type": "key", "key": "Space"}]})");
    dir.write("bad.json", R"({"events": [{"frame": 0}]})");
    Log::setCapture(true);
    EXPECT_FALSE(ScriptedInput::install(dir.file("missing.json")));
    EXPECT_FALSE(ScriptedInput::install(dir.file("bad.json")));
    const std::string log = Log::takeCaptured();
    // The error for a missing file has no place within it, so the message shows "/" there.
    EXPECT_NE(log.find("missing.json: /: cannot open the file"), std::string::npos) << log;
    EXPECT_NE(log.find("bad.json: /events/0: missing \"type\""), std::string::npos) << log;

    // The event gives no action, so Space is tapped, and Space is one of the keys behind the Jump
    // button.
    ASSERT_TRUE(ScriptedInput::install(dir.file("good.json")));
    engine.frame(1.0f / 60);
    EXPECT_TRUE(Input::get().getButtonDown("Jump"));

    // A click on an element that is not there is a log line, not a crash.
    ScriptedInput::play(*ScriptedInput::parse(
        R"({"events": [{"frame": 0, "type": "click", "path": "Nope"}]})", "click.json"));
    // The path is well formed, so parse accepts it. That no such element exists only comes out
    // when the click is played, and the log line then names the script and the event.
    engine.frame(1.0f / 60);
    EXPECT_NE(Log::takeCaptured().find("click.json: /events/0: no active interface element 'Nope'"),
              std::string::npos);
    // Capture has stayed on since the first install, so that the messages of the played click
    // could be read as well.
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::test
