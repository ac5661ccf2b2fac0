#include "app/Session.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/SynthSounds.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetDir.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/RemoteSwitches.h"
#include "engine/platform/ResidentMemory.h"
#include "engine/platform/ShareService.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/access/Accessoptions.h"
#include "game/ads/AdManager.h"
#include "game/ads/GDPRAndATT.h"
#include "game/controls/Replayoffer.h"
#include "game/core/Upgradepage.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/LevelReport.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/menus/MenuReport.h"

namespace vantage::app {
namespace {

// Taken while the program starts, before main.
const auto kProcessStart = std::chrono::steady_clock::now();

double peakResidentMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1.0;
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) {
    gStopSignal = signal;
}

}  // namespace

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() {
    return gStopSignal != 0;
}

Session::Session(AppOptions options) : options_(std::move(options)) {}

Session::~Session() {
    if (menuListener_ && engine_) SceneManager::get().removeSceneLoadedListener(menuListener_);
    if (trimListener_ && engine_) SceneManager::get().removeSceneLoadedListener(trimListener_);
    if (recorder_) recorder_->finish();
    recorder_.reset();
    engine_.reset();
    Log::closeFile();
}

bool Session::start(std::string& error) {
    // Outside input is checked before anything else is opened or loaded.
    std::optional<InputTimeline> timeline;
    if (!options_.inputFile.empty()) {
        auto loaded = ScriptedInput::loadFile(options_.inputFile);
        if (!loaded) {
            error = std::string("bad input timeline: ") + loaded.error().what();
            return false;
        }
        timeline = std::move(*loaded);
    }
    if (!options_.replayFile.empty()) {
        auto loaded = Replay::load(options_.replayFile);
        if (!loaded) {
            error = std::string("bad replay: ") + loaded.error().what();
            return false;
        }
        replay_ = std::move(*loaded);
        options_.level = replay_->level;
        // Headless, a replay ends where its attempt ended.
        if ((options_.headless || options_.replayToEnd) && options_.frames < 0)
            options_.frames = int(replay_->deltas.size());
    }
    Application::setHeadless(options_.headless);
    Application::resetQuit();
    engine_ = std::make_unique<Engine>();
    Assets::setRoot(AssetDir::resolve());
    dataDir_ = DataDir::resolve(options_.dataDir);
    const DataDir& dir = dataDir_;
    // Two copies on one folder would each keep its own progress and one would be lost.
    if (dir.taken()) {
        error = "the data folder " + dir.path().string() + " is in use: " + dir.problem() +
                "; quit that copy first, or give this one another --data-dir";
        failureStatus_ = 75;
        return false;
    }
    if (!dir.usable() && dir.requested()) {
        error = "--data-dir " + dir.path().string() + " cannot be used: " + dir.problem();
        failureStatus_ = 64;
        return false;
    }
    if (dir.usable() && !Log::openFile(dir.logFile().string()))
        Log::error("cannot write the log file ", dir.logFile().string());
    // The default folder unusable still gives a store: progress then lives in memory only.
    if (replay_) {
        // A replay starts from the attempt's progress and never touches the player's.
        MemoryPreferenceStore::Values values(replay_->prefs.begin(), replay_->prefs.end());
        engine_->services().provide<PreferenceStore>(
            std::make_shared<MemoryPreferenceStore>(std::move(values)));
    } else {
        engine_->services().provide<PreferenceStore>(
            SqlitePreferenceStore::open(dir.usable() ? dir.prefsFile() : std::filesystem::path()));
    }
    // The player's text size and marker palette, before a scene lays anything out.
    game::applyAccessoptions();
    startRemoteServices(dir);
    startSystemServices(dir);
    startAdServices(dir);
    const uint64_t seed =
        options_.seedGiven ? options_.seed
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);

    // Headless runs keep the same sound timing without a device.
    Audio::init(options_.headless ? AudioBackend::Silent : AudioBackend::Device);
    // No one listens to a headless run: voices keep their timing, unmixed.
    if (options_.headless) Audio::get().setSilentMixing(false);
    SynthSounds::registerLoader();

    auto& scenes = SceneManager::get();
    if (scenes.sceneCount() == 0) {
        error = "the scene build list is missing or empty (assets/scenes/build.json)";
        return false;
    }
    if (dir.usable() && !replay_)
        recorder_ =
            std::make_unique<ReplayRecorder>(*engine_, ReplayFolder(dir.path() / "replays"), seed);
    std::string scene = options_.scene.empty() ? scenes.sceneName(0) : options_.scene;
    if (replay_) {
        startReplay();
        scene = game::Levelshandler::sceneOf(replay_->level);
    } else if (options_.level > 0) {
        // As the menu leaves things when it opens a level.
        game::Upgradepage::Initializedata();
        game::UIcontrol::Levelselected = options_.level;
        game::Upgradepage::Gunindexvalue = options_.rifle.value_or(0);
        scene = game::Levelshandler::sceneOf(options_.level);
    }
    // What loading ran once (the GL driver's start, the scene's readers) need
    // not stay resident through the first frames, when the memory peaks. A
    // headless run maps no driver and peaks as it loads: it would only pay
    // for mapping its code back in its first frame.
    if (!options_.headless)
        trimListener_ = scenes.addSceneLoadedListener([](int, const std::string&) {
            const uint64_t kb = ResidentMemory::releaseCleanFilePages();
            Log::info("scene loaded; ", kb / 1024, " MB of loaded code pages let go");
        });
    if (const auto loaded = scenes.loadScene(scene); !loaded) {
        error = loaded.error().what();
        return false;
    }
    if (timeline) scripted_ = &ScriptedInput::play(std::move(*timeline));
    if (replay_) scripted_ = &ScriptedInput::play(replay_->timeline);
    // When the boot reaches the menu, for the report.
    menuListener_ = scenes.addSceneLoadedListener([this](int index, const std::string&) {
        if (index == 1 && menuAt_ < 0) menuAt_ = Time::time();
    });
    return true;
}

// The level starts from where the recorded attempt started: the run's
// statics, the random generator and the clock.
void Session::startReplay() {
    const Replay& r = *replay_;
    if (r.build != buildId())
        Log::info("replay recorded by build ", r.build, ", this is ", buildId(),
                  "; it may play out differently");
    game::UIcontrol::Levelselected = r.level;
    game::Upgradepage::Gunindexvalue = r.rifle;
    game::Checkslidervalue::Sensitivityvalue = r.sensitivity;
    Input::get().setScreenSize(int(r.screen.x), int(r.screen.y));
    Random::setState(r.random);
    Time::setClock(r.clock);
    engine_->setFixedAccumulator(r.accumulator);
}

void Session::startRemoteServices(const DataDir& dir) {
    RemoteSettings given;
    given.configUrl = options_.configUrl;
    given.locationUrl = options_.locationUrl;
    given.switchesUrl = options_.switchesUrl;
    auto settings = std::make_shared<RemoteSettings>(
        RemoteSettings::resolve(given, dir.usable() ? dir.path().string() : std::string()));
    engine_->services().provide<RemoteSettings>(settings);
    // Without an address nothing may reach the network, so no client exists.
    if (!settings->any()) return;
    auto client = std::make_shared<CurlHttpClient>();
    installHttpClient(*engine_, client);
    if (!settings->switchesUrl.empty())
        engine_->services().provide<RemoteSwitches>(std::make_shared<RemoteSwitches>(
            *client, *engine_->services().find<PreferenceStore>(), settings->switchesUrl));
}

void Session::startSystemServices(const DataDir& dir) {
    Services& services = engine_->services();
    // A headless run opens no browser and touches no desktop: it records and logs.
    if (options_.headless) {
        services.provide<UrlOpener>(std::make_shared<RecordingUrlOpener>());
        services.provide<ShareService>(std::make_shared<RecordingShare>());
    } else {
        services.provide<UrlOpener>(std::make_shared<SdlUrlOpener>());
        services.provide<ShareService>(std::make_shared<ClipboardShare>());
    }
    std::shared_ptr<DesktopNotifier> notifier;
    if (!options_.headless) notifier = std::make_shared<DbusNotifier>(Application::displayName());
    installNotifications(
        *engine_, std::make_shared<NotificationSchedule>(
                      // A replay schedules nothing of the player's.
                      dir.usable() && !replay_ ? dir.notificationsFile() : std::filesystem::path(),
                      std::move(notifier)));
}

void Session::startAdServices(const DataDir& dir) {
    AdNetworkScript script;
    std::string problem;
    AdNetworkScript::parse(options_.ads, script, problem);  // checked with the command line
    if (script.offline)
        engine_->services().provide<Reachability>(
            std::make_shared<FixedReachability>(NetworkReachability::NotReachable));
    else
        engine_->services().provide<Reachability>(std::make_shared<InterfaceReachability>());
    engine_->services().provide<AdNetwork>(std::make_shared<HouseAdNetwork>(*engine_, script));
    engine_->services().provide<Analytics>(std::make_shared<Analytics>(
        dir.usable() && !replay_ ? dir.path() / Analytics::kFileName : std::filesystem::path()));
}

void Session::frame(float delta) {
    if (replay_ && size_t(framesRun_) < replay_->deltas.size())
        delta = replay_->deltas[size_t(framesRun_)];
    if (recorder_) recorder_->beforeFrame(delta);
    engine_->frame(delta);
    if (recorder_) recorder_->afterFrame();
    // The end panel offers REPLAY only for an attempt that is kept.
    game::Replayoffer::setKept(hasAttempt());
    ++framesRun_;
    // After the first frame every component of the scene has woken.
    if (framesRun_ == 1 && !options_.popup.empty()) {
        const game::PopUpOpening opened = game::openPopUpByName(options_.popup);
        if (opened == game::PopUpOpening::Absent)
            Log::error("--popup ", options_.popup, ": no such pop-up in this scene");
        else if (opened == game::PopUpOpening::NotAPopUp)
            Log::error("--popup ", options_.popup,
                       ": it is in this scene but is no pop-up (no Open)");
    }
    if (framesRun_ == 1)
        firstFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  kProcessStart)
                            .count();
}

bool Session::liveInputTaken() const {
    if (replay_ && size_t(framesRun_) < replay_->deltas.size()) return false;
    return !scripted_ || scripted_->finished();
}

void Session::postLive(const InputEvent& event) {
    if (liveInputTaken()) Input::get().post(event);
}

// Asked every frame, so without copying the path.
bool Session::hasAttempt() const {
    if (replay_) return !options_.replayFile.empty();
    return recorder_ && !recorder_->lastSaved().empty();
}

std::string Session::lastAttempt() const {
    if (replay_) return options_.replayFile;
    return recorder_ ? recorder_->lastSaved().string() : std::string();
}

std::optional<AppOptions> Session::handOver(const AppOptions& given) {
    std::string replay;
    if (game::Replayoffer::takeRequest()) {
        replay = lastAttempt();
        if (replay.empty()) {
            Log::error("no replay of this attempt was kept");
            return std::nullopt;
        }
    } else if (options_.headless || !replay_ ||
               SceneManager::get().activeSceneName() != SceneManager::get().sceneName(1)) {
        // Only a player in the window goes on from a replay into the game.
        return std::nullopt;
    }
    AppOptions next = given;
    next.level = 0;
    next.scene.clear();
    next.inputFile.clear();
    next.seedGiven = false;
    next.rifle.reset();
    next.popup.clear();
    next.replayFile = replay;
    // A run with a frame budget (a test, a recording) ends where the replayed
    // attempt ended; a player's replay goes on for as long as the player likes.
    next.frames = -1;
    next.replayToEnd = !replay.empty() && given.frames >= 0;
    // Such a run's picture is of the replay's end.
    if (!next.replayToEnd) next.screenshot.clear();
    return next;
}

bool Session::finished() const {
    if (Application::quitRequested() || stopRequested()) return true;
    return options_.frames >= 0 && framesRun_ >= options_.frames;
}

bool Session::bootOver() const {
    if (options_.level > 0 || !options_.scene.empty() || menuAt_ < 0) return false;
    return !scripted_ || scripted_->finished();
}

bool Session::levelOver() const {
    if (options_.level <= 0) return false;
    if (game::LevelReport::result() != "none") return true;
    return SceneManager::get().activeSceneName() != game::Levelshandler::sceneOf(options_.level);
}

std::string Session::reportJson() const {
    const std::string& scene = SceneManager::get().activeSceneName();
    nlohmann::json j;
    if (options_.level > 0 || game::UIcontrol::Obj) {
        j = game::LevelReport::collect(scene);
    } else if (auto menu = game::MenuReport::collect(); !menu.is_null()) {
        j = std::move(menu);
        j["scene"] = scene;
    } else {
        j["scene"] = scene;
    }
    if (options_.level <= 0 && options_.scene.empty()) {
        nlohmann::json boot;
        boot["menu_reached"] = menuAt_ >= 0;
        if (menuAt_ >= 0) boot["menu_at_s"] = menuAt_;
        boot["consent_given"] = Prefs::getInt(game::GDPRAndATT::kConsentKey, 0) == 1;
        j["boot"] = boot;
    }
    j["frames"] = framesRun_;
    if (firstFrameMs_ >= 0) j["first_frame_ms"] = firstFrameMs_;
    const double peak = peakResidentMb();
    j["peak_rss_mb"] = peak;
    // The GL driver's own code is mapped, not the game's: a software driver
    // alone holds more than the game does.
    const double driver = ResidentMemory::driverLibraryMb();
    j["driver_lib_rss_mb"] = driver;
    j["own_peak_rss_mb"] = peak - driver;
    return j.dump();
}

int runHeadless(const AppOptions& options) {
    auto session = std::make_unique<Session>(options);
    std::string error;
    if (!session->start(error)) {
        Log::error("cannot start: ", error);
        std::fprintf(stderr, "vantage: %s\n", error.c_str());
        return session->failureStatus();
    }
    constexpr float kStep = 1.0f / 60.0f;
    // Without a frame budget a level run ends with its level; nothing else
    // ends on its own.
    const bool untilOver = session->options().frames < 0;
    while (!session->finished() && !(untilOver && (session->levelOver() || session->bootOver()))) {
        session->frame(kStep);
        if (auto next = session->handOver(options)) {
            session.reset();  // its data folder is let go first
            session = std::make_unique<Session>(std::move(*next));
            if (!session->start(error)) {
                Log::error("cannot start: ", error);
                std::fprintf(stderr, "vantage: %s\n", error.c_str());
                return session->failureStatus();
            }
        }
    }
    if (stopRequested()) Log::info("stopped by signal ", int(gStopSignal));
    if (options.report == "json") std::printf("%s\n", session->reportJson().c_str());
    return 0;
}

}  // namespace vantage::app
