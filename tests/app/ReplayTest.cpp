/*
 * Plays level attempts, plays their recordings back and checks that both end in the same report.
 * An attempt runs either in the game binary as a child process or in a Session here, and leaves a
 * file in the "replays" folder of its data directory, which replaysIn lists and Replay::load
 * reads. Playback gets a different temporary directory, so it can't add to the recordings being
 * checked. The later tests leave the game aside: they alter, save and reread the document made by
 * validReplay to check the file format and the folder's housekeeping.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Replay.h"
#include "app/Session.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"
#include "game/level/Levelshandler.h"
#include "support/LevelOptions.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {
namespace fs = std::filesystem;

// What the game came to; the machine's own figures (start time, memory) aside.
nlohmann::json state(nlohmann::json report) {
    report = test::withoutMachineFigures(std::move(report));
    // The frame count is left out here because tests that care about it compare it separately,
    // mostly with the number of recorded deltas.
    report.erase("frames");
    return report;
}

std::vector<fs::path> replaysIn(const test::TempDir& data) {
    return ReplayFolder(data.path() / "replays").list();
}

// The text in extra is joined straight onto the data directory, so it has to begin with a space.
nlohmann::json replayHeadless(const fs::path& file, const std::string& extra = "") {
    test::TempDir elsewhere;
    const auto run = test::runGame("--headless --report json --replay " + file.string() +
                                       " --data-dir " + elsewhere.str() + extra,
                                   false, "timeout 900 ");
    EXPECT_EQ(run.status, 0) << run.out;
    // A replay keeps nothing: no attempt of its own, no progress.
    EXPECT_FALSE(fs::exists(elsewhere.path() / "replays"));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "prefs.sqlite3"));
    return test::lastJsonLine(run.out);
}

bool windowAvailable() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return false;
    // A set DISPLAY doesn't prove that a window can be opened, so a small one is really tried.
    WindowOptions probe;
    probe.width = 160;
    probe.height = 120;
    probe.vsync = false;
    std::string error;
    return SdlWindow::open(probe, error) != nullptr;
}

// The scripted win of level 2, played to its end panel, kept as a replay and
// played back elsewhere: the same kills, coins, unlock, health and clock.
TEST(ReplayTest, RecordedWinReplaysHeadlessToTheSameReport) {
    test::TempDir data;
    const auto played =
        test::runGame(std::string("--headless --level 2 --seed 1 --report json ") + "--input " +
                          VANTAGE_TEST_DATA + "/win_level2.json" + " --data-dir " + data.str(),
                      false, "timeout 900 ");
    ASSERT_EQ(played.status, 0);
    const auto original = test::lastJsonLine(played.out);
    ASSERT_EQ(original.value("result", ""), "complete") << original;
    const auto files = replaysIn(data);
    // The data directory is new, so the one file in it must be the attempt just played.
    ASSERT_EQ(files.size(), 1u);
    const auto replay = Replay::load(files[0].string());
    ASSERT_TRUE(replay) << replay.error().what();
    EXPECT_EQ(replay->level, 2);
    EXPECT_EQ(replay->seed, 1u);
    // One delta is recorded per frame, so the two counts have to agree.
    EXPECT_EQ(int(replay->deltas.size()), original.value("frames", 0));
    // The report inside the file is already without machine figures and frame count, so the
    // original is stripped the same way before comparing.
    EXPECT_EQ(replay->report, state(original));

    // Neither level, seed nor input script is passed on: playback has to take them all from the
    // file.
    const auto again = replayHeadless(files[0]);
    EXPECT_EQ(state(again), state(original)) << "replay: " << again << "\noriginal: " << original;
    EXPECT_EQ(again.value("frames", 0), original.value("frames", 0));
}

// A second attempt starts mid-run: the clock has run, the generator has drawn
// and the store has changed. Its replay starts from there.
TEST(ReplayTest, AnAttemptStartedMidRunReplaysFromWhereItStarted) {
    test::TempDir data;
    const AppOptions options = test::levelOptions(3, 11, data.str());
    nlohmann::json second;
    {
        Session session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        // 150 frames of 1/60 s make 2.5 s, which is why the second attempt's clock is expected
        // past 2.0 s and its frame count past 150.
        for (int i = 0; i < 150; ++i)
            session.frame(1.0f / 60.0f);
        // As the menu opens a level: the scene loads behind the running one.
        SceneManager::get().loadSceneAsync(game::Levelshandler::sceneOf(3));
        // Frames 0, 3, 6 and so on last 1/45 s and the others 1/60 s, so a replay that assumed a
        // fixed step would drift from the recording.
        for (int i = 0; i < 400; ++i)
            session.frame(i % 3 ? 1.0f / 60.0f : 1.0f / 45.0f);
    }
    const auto files = replaysIn(data);
    // One file for each attempt; the list runs from oldest to newest, so files[1] is the one
    // started mid-run.
    ASSERT_EQ(files.size(), 2u);
    const auto replay = Replay::load(files[1].string());
    ASSERT_TRUE(replay) << replay.error().what();
    EXPECT_GT(replay->clock.time, 2.0);
    EXPECT_GT(replay->clock.frameCount, 150);
    const auto again = replayHeadless(files[1]);
    EXPECT_EQ(state(again), replay->report) << again;
    EXPECT_EQ(again.value("frames", 0), int(replay->deltas.size()));
}

// Level 2's scripted win up to its first kill (frame 440), played `how`
// (headless or in a window) into `data`, where its replay is kept.
void playToFirstKill(const test::TempDir& data, const std::string& how, nlohmann::json& report) {
    // The report comes back through a parameter because ASSERT macros need a function returning
    // void. They only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    const auto played = test::runGame("--level 2 --seed 1 --frames 440 --report json --input " +
                                          std::string(VANTAGE_TEST_DATA) +
                                          "/win_level2.json --data-dir " + data.str() + " " + how,
                                      false, "timeout 900 ");
    ASSERT_EQ(played.status, 0);
    report = test::lastJsonLine(played.out);
    ASSERT_GE(report.value("Noofenemieskilled", 0), 1) << report;
    ASSERT_EQ(replaysIn(data).size(), 1u);
}

// Played in a small window, replayed headless and in a window of its own:
// all three end alike.
TEST(ReplayTest, WindowAttemptReplaysTheSameHeadlessAndInTheWindow) {
    if (!windowAvailable()) GTEST_SKIP() << "no display with a GL context";
    test::TempDir data;
    nlohmann::json original;
    ASSERT_NO_FATAL_FAILURE(playToFirstKill(data, "--window 320x180", original));
    const auto files = replaysIn(data);
    const auto replay = Replay::load(files[0].string());
    ASSERT_TRUE(replay) << replay.error().what();
    // The recording keeps the size of the window it was played in, here the 320x180 asked for
    // above.
    EXPECT_EQ(replay->screen, Vec2(320, 180));

    EXPECT_EQ(state(replayHeadless(files[0])), state(original));
    test::TempDir elsewhere;
    // No window size is passed this time, and the frame budget equals the 440 frames that were
    // recorded.
    const auto window = test::runGame("--report json --frames 440 --replay " + files[0].string() +
                                          " --data-dir " + elsewhere.str(),
                                      false, "timeout 600 ");
    EXPECT_EQ(window.status, 0);
    EXPECT_EQ(state(test::lastJsonLine(window.out)), state(original));
}

// What a window posts on its own, whatever the run: the pointer entering at
// the screen's middle, a press there, focus going to another window, Escape.
void postStrayInput(Session& session) {
    const Vec2 middle(160, 90);
    // The focus loss falls between press and release, and both the button and Escape are released
    // by the end, so no call leaves anything held for the next frame.
    for (const InputEvent& e :
         {InputEvent::mouseMove(middle, Coords::PixelsTopLeft),
          InputEvent::mouseDown(0, middle, Coords::PixelsTopLeft), InputEvent::focusLost(),
          InputEvent::keyDown(Key::Escape), InputEvent::mouseUp(0, middle, Coords::PixelsTopLeft),
          InputEvent::keyUp(Key::Escape)})
        session.postLive(e);
}

// While a replay or an input timeline drives the game the window's own input
// is left out, so the run ends as recorded on any screen; once the recording
// is over the player's input counts again.
TEST(ReplayTest, WindowInputIsLeftOutWhileARecordingDrivesTheGame) {
    test::TempDir data;
    nlohmann::json original;
    ASSERT_NO_FATAL_FAILURE(playToFirstKill(data, "--headless", original));
    const auto files = replaysIn(data);
    const auto recorded = Replay::load(files[0].string());
    ASSERT_TRUE(recorded) << recorded.error().what();

    struct Case {
        const char* name;
        bool replay;
    };
    for (const Case c : {Case{"replay", true}, Case{"input timeline", false}}) {
        SCOPED_TRACE(c.name);
        test::TempDir elsewhere;
        AppOptions options;
        options.headless = true;
        options.dataDir = elsewhere.str();
        // A replay brings its own level and seed, while the timeline case has to name them to
        // match playToFirstKill.
        if (c.replay) {
            options.replayFile = files[0].string();
        } else {
            options.level = 2;
            options.seed = 1;
            // The options are filled in directly rather than parsed from a command line, so this
            // flag has to be set along with the seed.
            options.seedGiven = true;
            options.inputFile = std::string(VANTAGE_TEST_DATA) + "/win_level2.json";
        }
        Session session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        // Every frame, through the aim drags and the shot.
        for (int i = 0; i < int(recorded->deltas.size()); ++i) {
            // Asked before the stray events are posted, so each frame shows that the recording
            // still holds the input.
            EXPECT_FALSE(session.liveInputTaken()) << "frame " << i;
            postStrayInput(session);
            session.frame(1.0f / 60.0f);
        }
        EXPECT_EQ(state(nlohmann::json::parse(session.reportJson())), state(original));
        // Only the replay is over at this point. The input script is that of the whole win, of
        // which just the part up to the first kill has been played.
        if (c.replay) {
            ASSERT_TRUE(session.liveInputTaken()) << "the recording is over";
            session.postLive(InputEvent::keyDown(Key::Space));
            // The key is posted first and looked for after one more frame has run.
            session.frame(1.0f / 60.0f);
            EXPECT_TRUE(Input::get().getKeyDown(Key::Space));
        }
    }
}

// The end panel's REPLAY, pressed once the scripted win of level 2 has shown
// it: the run goes on as the replay of that attempt, to the same report.
TEST(ReplayTest, TheEndPanelsReplayPlaysTheAttemptJustPlayed) {
    test::TempDir data;
    std::ifstream in(std::string(VANTAGE_TEST_DATA) + "/win_level2.json");
    auto timeline = nlohmann::json::parse(in);
    // The panel is up from frame 1475 on.
    timeline["events"].push_back({{"frame", 1560},
                                  {"type", "click"},
                                  {"path", "Canvas/Levelcompleteset/Card/Replaybutton"}});
    // The altered script lies beside the "replays" folder, not in it, so it isn't counted as an
    // attempt.
    const fs::path input = data.path() / "with_replay.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(input) << timeline.dump();
    const auto run = test::runGame(
        "--headless --level 2 --seed 1 --frames 3000 --report json "
        "--input " +
            input.string() + " --data-dir " + data.str(),
        false, "timeout 900 ");
    ASSERT_EQ(run.status, 0);
    const auto files = replaysIn(data);
    ASSERT_EQ(files.size(), 1u) << "a replay keeps no attempt of its own";
    const auto replay = Replay::load(files[0].string());
    ASSERT_TRUE(replay) << replay.error().what();
    // Makes sure the kept attempt is the win itself; two equal reports of some other ending would
    // prove nothing.
    ASSERT_EQ(replay->report.value("result", ""), "complete");
    const auto report = test::lastJsonLine(run.out);
    EXPECT_EQ(state(report), replay->report) << report;
    EXPECT_EQ(report.value("frames", 0), int(replay->deltas.size()))
        << "the run ends as the replayed attempt ends, not at its own budget";
}

// ---- the file -----------------------------------------------------------------

nlohmann::json validReplay() {
    // Other tests rely on these values: level 4 gives the "level04" in file names, the preferences
    // hold one number and one string, and of the four deltas the first three are equal.
    Replay r;
    r.build = "test";
    r.level = 4;
    r.rifle = 1;
    r.seed = 9;
    r.random = {1, 2, 3, 4};
    r.screen = Vec2(1280, 720);
    r.clock.time = 12.5;
    r.clock.frameCount = 700;
    r.prefs = {{"Totalcashquillfen", 350}, {"Gunsunlockedquillfen", std::string("11000")}};
    r.deltas = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.02f};
    r.input = {{"coords", "pixels"},
               {"events", {{{"frame", 1}, {"type", "key"}, {"key", "F"}, {"action", "down"}}}}};
    r.report = {{"result", "none"}};
    return r.toJson();
}

TEST(ReplayFileTest, WrittenFileReadsBackAsItWasWritten) {
    const auto read = Replay::parse(validReplay().dump(), "r.json");
    ASSERT_TRUE(read) << read.error().what();
    // Compared as JSON, so every field that toJson writes takes part.
    EXPECT_EQ(read->toJson(), validReplay());
    EXPECT_EQ(read->deltas.size(), 4u);
    // Three deltas of 1/60 and one of 0.02 are stored as two runs, each a duration with its count.
    EXPECT_EQ(validReplay()["frames"].size(), 2u) << "equal frames run together";
    EXPECT_EQ(read->timeline.events.size(), 1u);
    EXPECT_EQ(read->prefs.size(), 2u);
}

TEST(ReplayFileTest, BrokenFilesAreRefusedWithThePlaceAndReason) {
    struct Case {
        const char* pointer;  // JSON pointer of the value to change
        nlohmann::json value;
        const char* expected;
    };
    // Each case changes one value of a valid document, so the error can only come from that value.
    // In "/frames" the inner pair is duration and count: a count of 0 or 216001 is blamed on index
    // 1, a duration of 2.0 on index 0. The 4294967296 for "/random/2" is 2^32, one more than 32
    // bits can hold.
    const Case cases[] = {
        {"/replay", 2, "another format"},
        {"/level", 16, "/level"},
        {"/rifle", -1, "/rifle"},
        {"/seed", -5, "/seed"},
        {"/random", {0, 0, 0, 0}, "all zeros"},
        {"/random/2", 4294967296LL, "/random/2"},
        {"/screen", {0, 720}, "/screen/0"},
        {"/clock/time", -1, "/clock/time"},
        {"/clock/deltaTime", "fast", "/clock/deltaTime"},
        {"/prefs", {{"k", 1.5}}, "/prefs/k"},
        {"/frames", {{0.016, 0}}, "/frames/0/1"},
        {"/frames", {{2.0, 1}}, "/frames/0/0"},
        {"/frames", {{0.016, 216001}}, "/frames/0/1"},
        {"/input/events/0/type", "teleport", "/input/events/0/type"},
        {"/input/extra", 1, "/input/extra"},
        {"/report", 3, "/report"},
        {"/unknown", 1, "unknown field"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = validReplay();
        // Indexing by pointer creates a key that isn't there, which is how "/unknown" and
        // "/input/extra" get into the document.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        const auto read = Replay::parse(doc.dump(), "r.json");
        // Has to stop the test on success, since error() below may only be asked of a failed
        // result.
        ASSERT_FALSE(read) << c.pointer;
        EXPECT_NE(std::string(read.error().what()).find(c.expected), std::string::npos)
            << c.pointer << ": " << read.error().what();
    }
    // Two kinds of incomplete file: valid JSON that lacks a required field, and text cut off
    // before its closing brace.
    nlohmann::json missing = validReplay();
    missing.erase("clock");
    EXPECT_FALSE(Replay::parse(missing.dump(), "r.json"));
    EXPECT_FALSE(Replay::parse("{\"replay\": 1", "r.json"));
}

TEST(ReplayFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    test::TempDir dir;
    EXPECT_FALSE(Replay::load(dir.str())) << "a folder";
    // This device never reaches an end, so reading until end of file would go on for ever.
    EXPECT_FALSE(Replay::load("/dev/zero")) << "a device";
    const std::string fifo = dir.file("pipe");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Replay::load(fifo)) << "a pipe (and it must not block)";
    // One byte more than the limit.
    dir.write("big.json", std::string(Replay::kMaxFileBytes + 1, ' '));
    EXPECT_FALSE(Replay::load(dir.file("big.json")));
    // Shows that the same loader does accept a regular file of ordinary size.
    dir.write("good.json", validReplay().dump());
    EXPECT_TRUE(Replay::load(dir.file("good.json")));
}

TEST(ReplayFileTest, CommandLineRefusesABadReplayBeforeStarting) {
    test::TempDir dir;
    // The format number is accepted, as validReplay's documents carry it too, but everything else
    // is missing.
    dir.write("bad.json", "{\"replay\": 1}");
    const auto run = test::runGame("--headless --replay " + dir.file("bad.json") + " --data-dir " +
                                   dir.file("data"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("bad replay"), std::string::npos) << run.out;
    // Naming a level together with a replay is refused with a status of its own, 64, where the bad
    // file above only has to give something other than 0.
    const auto combined = test::runGame("--headless --level 2 --replay " + dir.file("bad.json"));
    EXPECT_EQ(combined.status, 64) << combined.out;
}

// ---- the folder ---------------------------------------------------------------

TEST(ReplayFolderTest, KeepsTheLastTwentyOldestGoFirst) {
    test::TempDir dir;
    const ReplayFolder folder(dir.path() / "replays");
    const auto replay = Replay::parse(validReplay().dump(), "r.json");
    ASSERT_TRUE(replay);
    // The loop counter becomes the seconds of the stamp, 00 to 22, so the names sort in the order
    // of saving.
    for (int i = 0; i < 23; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "20261223-2100%02d-000", i);
        ASSERT_FALSE(folder.save(*replay, stamp).empty()) << i;
    }
    // Two attempts in one millisecond both stay.
    ASSERT_FALSE(folder.save(*replay, "20261223-210022-000").empty());
    const auto files = folder.list();
    // 23 saves and the duplicate make 24, so with 20 kept the four oldest, 00 to 03, are gone and
    // 04 is first. The duplicate gets a "b" after its stamp, which sorts behind the hyphen in the
    // first one's name and so comes last.
    ASSERT_EQ(files.size(), ReplayFolder::kKeep);
    EXPECT_EQ(files.front().filename(), "attempt-20261223-210004-000-level04.json");
    EXPECT_EQ(files.back().filename(), "attempt-20261223-210022-000b-level04.json");
    // Looks at the directory itself rather than at list(), so leftovers that list() might pass
    // over are found too.
    for (const auto& f : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(f.path().filename().string().starts_with(".")) << "temporary file left";
    EXPECT_TRUE(Replay::load(files.back().string()));
}

TEST(ReplayFolderTest, AFullDiskOrABadFolderKeepsNothingHalfWritten) {
    test::TempDir dir;
    const auto replay = Replay::parse(validReplay().dump(), "r.json");
    ASSERT_TRUE(replay);
    const ReplayFolder folder(dir.path() / "replays");
    // A good replay is saved first, so the failed save has something it could damage.
    ASSERT_FALSE(folder.save(*replay, "20261223-210000-000").empty());
    {
        // A file size limit makes writes fail as a full disk does.
        struct sigaction ignore {
        }, old{};
        // By default this signal kills the process when a write passes the size limit. Ignored, it
        // lets the write fail with an error that save can handle.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &old);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tight = saved;
        // A replay is much longer than 64 bytes, so the write must fail. Only the soft limit is
        // lowered, because a process may raise that again up to the hard one.
        tight.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &tight);
        const auto path = folder.save(*replay, "20261223-210001-000");
        // The limit and then the signal handler are put back before anything is checked, so the
        // test's own output isn't cut short.
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &old, nullptr);
        EXPECT_TRUE(path.empty());
    }
    ASSERT_EQ(folder.list().size(), 1u) << "the earlier replay stays, no partial one";
    size_t entries = 0;
    // Counts every entry, whatever its name, where list() above reports only replays.
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "temporary file left";

    // A link or a file where the folder should be: nothing is written through it.
    test::TempDir target;
    fs::create_directory_symlink(target.path(), dir.path() / "linked");
    // A link to a real, writable directory is still refused, and the target must stay empty.
    EXPECT_TRUE(ReplayFolder(dir.path() / "linked").save(*replay, "x").empty());
    EXPECT_TRUE(fs::is_empty(target.path()));
    dir.write("plain", "x");
    EXPECT_TRUE(ReplayFolder(dir.path() / "plain").save(*replay, "x").empty());
}

}  // namespace
}  // namespace vantage::app
