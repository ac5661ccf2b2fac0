/*
 * Records level attempts while the game runs and hands each finished one to ReplayFolder. A scene
 * start opens an attempt with a snapshot of the state it begins from; after that beforeFrame adds
 * each frame's length and the input hook adds events stamped with the index of the latest frame.
 * An attempt closes when the level has a result, the scene changes, the frame limit is reached,
 * another scene starts or finish is called. The owner must call beforeFrame ahead of the frame's
 * input, or events land on the frame before.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RemoteSwitches.h"
#include "game/core/Upgradepage.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/LevelReport.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"

namespace vantage::app {
namespace {

// UTC time to the millisecond: file names sort in the order of play.
std::string stampNow() {
    // Both parts come from one reading of the clock, so the milliseconds belong to the second they
    // follow. They are padded to three digits, 7 becoming "007", which keeps the names in order as
    // text.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const int ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    char full[40];
    std::snprintf(full, sizeof full, "%s-%03d", text, ms);
    return full;
}

// Builds the [x, y] form that toJson also uses for the screen size.
Json position(Vec2 p) {
    return Json::array({p.x, p.y});
}

}  // namespace

// Both callbacks hold this, so the recorder must stay at one address for as long as they are
// registered.
ReplayRecorder::ReplayRecorder(Engine& engine, ReplayFolder folder, uint64_t seed)
    : engine_(engine), folder_(std::move(folder)), seed_(seed) {
    listener_ = SceneManager::get().addSceneStartingListener(
        [this](int, const std::string& name) { begin(name); });
    Input::get().setRecorder([this](const InputEvent& e) { record(e); });
}

// Does not save: an attempt still open here is dropped, so finish has to be called first if it is
// to be kept.
ReplayRecorder::~ReplayRecorder() {
    if (!Engine::exists()) return;
    SceneManager::get().removeSceneLoadedListener(listener_);
    Input::get().setRecorder(nullptr);
}

// Runs for each scene start, but opens an attempt only when the scene belongs to the selected
// level.
void ReplayRecorder::begin(const std::string& scene) {
    // A level reloaded (or another one opened) closes the attempt before it.
    if (attempt_) end();
    // This attempt's end panel must not offer the one before it.
    lastSaved_.clear();
    const int level = game::UIcontrol::Levelselected;
    // The range matches the one Replay::read accepts. Comparing the scene name keeps menus from
    // being recorded while a level is still selected.
    if (level < 1 || level > 15 || scene != game::Levelshandler::sceneOf(level)) return;
    Replay r;
    r.build = buildId();
    r.level = level;
    r.rifle = game::Upgradepage::Gunindexvalue;
    r.seed = seed_;
    r.sensitivity = game::Checkslidervalue::Sensitivityvalue;
    // The generator state is stored beside the seed because numbers may have been drawn since
    // seeding.
    r.random = Random::state();
    r.clock = Time::clock();
    r.accumulator = engine_.fixedAccumulator();
    for (auto& [key, value] : Prefs::store().entries())
        // The installation id stays on this device.
        if (key != RemoteSwitches::kIdKey) r.prefs.emplace_back(key, value);
    r.input = {{"coords", "pixels"}, {"events", Json::array()}};
    attempt_ = std::move(r);
    scene_ = scene;
    // Zero differs from a real screen size, so the first beforeFrame writes a resize event at
    // frame 0.
    screen_ = Vec2(0.0f);
    fingers_.clear();
    nextFinger_ = 0;
}

void ReplayRecorder::beforeFrame(float delta) {
    if (!attempt_) return;
    // The window gives the screen its size only once it draws.
    if (attempt_->deltas.empty()) attempt_->screen = Input::get().screenSize();
    // Must come before addEvent, which takes the index of the last delta as the current frame.
    attempt_->deltas.push_back(delta);
    // The window sets the screen size directly, not through events.
    const Vec2 size = Input::get().screenSize();
    if (size != screen_) {
        screen_ = size;
        addEvent({{"type", "resize"}, {"size", position(size)}});
    }
    // Replay::read refuses more than kMaxFrames frames, so closing at the limit keeps the file
    // loadable.
    if (int64_t(attempt_->deltas.size()) >= Replay::kMaxFrames) {
        Log::info("replay: an attempt an hour long is kept up to here");
        end();
    }
}

void ReplayRecorder::afterFrame() {
    if (!attempt_) return;
    if (game::LevelReport::result() != "none" || SceneManager::get().activeSceneName() != scene_)
        end();
}

void ReplayRecorder::finish() {
    if (attempt_) end();
}

// Needs an open attempt; each caller checks for one. The attempt is moved out and cleared first,
// so the recorder counts as idle while the report is collected and the file is written.
void ReplayRecorder::end() {
    Replay r = std::move(*attempt_);
    attempt_.reset();
    // An attempt without a single frame has nothing to play back and is dropped without a log
    // line.
    if (r.deltas.empty()) return;
    r.report = game::LevelReport::collect(SceneManager::get().activeSceneName());
    const auto saved = folder_.save(r, stampNow());
    // On failure lastSaved_ keeps its value; the folder has already logged the reason.
    if (saved.empty()) return;
    lastSaved_ = saved;
    Log::info("replay of level ", r.level, " kept: ", saved.string());
}

// Needs an open attempt. Events past kMaxEvents are dropped, because read would refuse the whole
// file.
void ReplayRecorder::addEvent(Json event) {
    Json& events = attempt_->input["events"];
    if (events.size() >= Replay::kMaxEvents) return;
    // With three deltas stored the event gets frame 2; an event that arrives before the first
    // frame gets frame 0.
    event["frame"] = attempt_->deltas.empty() ? 0 : attempt_->deltas.size() - 1;
    events.push_back(std::move(event));
}

// Never reused within an attempt: a finger lifted and another pressed in one
// frame stay two fingers when played back.
int ReplayRecorder::fingerOf(int64_t device) {
    if (const auto it = fingers_.find(device); it != fingers_.end()) return it->second;
    // Device id 7 may get number 0, be lifted, and come back as number 1, since record erases the
    // entry on lifting.
    return fingers_[device] = nextFinger_++;
}

void ReplayRecorder::record(const InputEvent& e) {
    if (!attempt_) return;
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            addEvent({{"type", "key"},
                      {"key", std::string(keyName(e.key))},
                      {"action", e.type == T::KeyDown ? "down" : "up"}});
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp:
        case T::MouseMove: {
            const char* type = e.type == T::MouseMove         ? "mouseMove"
                               : e.type == T::MouseButtonDown ? "mouseDown"
                                                              : "mouseUp";
            // Applies to moves as well as presses: an event with a button outside 0 to 2 is not
            // recorded.
            if (e.button < 0 || e.button > 2) break;
            addEvent({{"type", type}, {"button", e.button}, {"position", position(e.position)}});
            break;
        }
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp: {
            // Looked up before the erase below, so the lifting event still carries the finger's
            // number. A finger already down when the attempt began gets its number at its first
            // move or lift.
            const int finger = fingerOf(e.fingerId);
            const char* type = e.type == T::FingerDown ? "touchDown"
                               : e.type == T::FingerUp ? "touchUp"
                                                       : "touchMove";
            addEvent({{"type", type}, {"finger", finger}, {"position", position(e.position)}});
            if (e.type == T::FingerUp) fingers_.erase(e.fingerId);
            break;
        }
        case T::FocusLost:
            addEvent({{"type", "focusLost"}});
            break;
        case T::Resize:
            // A size below 1 by 1 is skipped.
            if (e.position.x >= 1 && e.position.y >= 1)
                addEvent({{"type", "resize"}, {"size", position(e.position)}});
            break;
        case T::MouseWheel:
            // Only the vertical wheel does anything in the game.
            if (e.position.y != 0) addEvent({{"type", "wheel"}, {"delta", e.position.y}});
            break;
        case T::PadButtonDown:
        case T::PadButtonUp:
            // Checked before the cast, so padButtonName is asked only about values inside the
            // enum's range.
            if (e.button < 0 || e.button >= int(PadButton::Count)) break;
            addEvent({{"type", "padButton"},
                      {"pad", std::string(padButtonName(PadButton(e.button)))},
                      {"action", e.type == T::PadButtonDown ? "down" : "up"}});
            break;
        case T::PadAxis:
            // JSON has no form for NaN or infinity, so such a reading is skipped; finite ones are
            // clamped below, 1.02 becoming 1.
            if (e.button < 0 || e.button >= int(PadAxis::Count) || !std::isfinite(e.position.x))
                break;
            addEvent({{"type", "padAxis"},
                      {"pad", std::string(padAxisName(PadAxis(e.button)))},
                      {"value", std::clamp(e.position.x, -1.0f, 1.0f)}});
            break;
        case T::PadRemoved:
            addEvent({{"type", "padRemoved"}});
            break;
    }
}

}  // namespace vantage::app
