/*
 * Replays a timeline of scripted input by posting events to Input from a hook in the Input phase.
 * Loading parses JSON into a timeline, and play() hands it to the engine's one ScriptedInput
 * service and resets all playback state. Each update() advances the frame and clock, posts
 * releases that have come due, moves running drags, then fires newly due events. A tap, click or
 * drag fired in one frame leaves an entry in releases_ or drags_ that later updates finish, so the
 * script has ended when both lists are empty and each event has fired.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vantage {
namespace {
// Script fingers get device ids of their own, away from a real screen's.
constexpr int64_t kScriptDevice = int64_t(1) << 40;
}  // namespace

LoadResult<InputTimeline> ScriptedInput::parse(const std::string& text, const std::string& file) {
    auto doc = parseJson(text, file);
    if (!doc) return doc.error();
    return InputTimeline::parse(*doc, file);
}

LoadResult<InputTimeline> ScriptedInput::loadFile(const std::string& path) {
    auto doc = readJsonFile(path);
    if (!doc) return doc.error();
    return InputTimeline::parse(*doc, path);
}

// Failure is logged and reported as false, and it returns before play(), so a timeline that is
// already playing carries on.
bool ScriptedInput::install(const std::string& path) {
    auto loaded = loadFile(path);
    if (!loaded) {
        Log::error("input script not used: ", loaded.error().what());
        return false;
    }
    Log::info("input script ", path, ": ", loaded->events.size(), " events");
    play(std::move(*loaded));
    return true;
}

ScriptedInput& ScriptedInput::play(InputTimeline timeline) {
    auto& s = Engine::current().services().getOrCreate<ScriptedInput>();
    // Sized from the argument before the next line moves it away. fired_ runs parallel to
    // timeline_->events, one flag for each event.
    s.fired_.assign(timeline.events.size(), false);
    s.timeline_ = std::move(timeline);
    s.drags_.clear();
    s.releases_.clear();
    s.lastPosition_.clear();
    // One before the first frame: update() increments first, so the first step after play() is
    // frame 0 and also sets the start time.
    s.frame_ = -1;
    return s;
}

ScriptedInput::ScriptedInput() : engine_(Engine::current()) {
    engine_.services().getOrCreate<Input>();
    // Before the input step, so that what is posted counts this very frame.
    hook_ = engine_.addHook(
        Phase::Input, [this] { update(); }, -10);
}

// The hook's lambda captures this, so it must not outlive the object.
ScriptedInput::~ScriptedInput() {
    engine_.removeHook(hook_);
}

bool ScriptedInput::finished() const {
    // Without a timeline there is nothing to wait for, so that counts as finished. An empty event
    // list does too, since all_of holds for an empty range.
    return !timeline_ || (std::all_of(fired_.begin(), fired_.end(), [](bool f) { return f; }) &&
                          drags_.empty() && releases_.empty());
}

int64_t ScriptedInput::device(int finger) const {
    // Finger 0 becomes 2^40, finger 1 becomes 2^40 + 1, and so on.
    return kScriptDevice + finger;
}

void ScriptedInput::postFinger(InputEvent::Type type, int finger, Vec2 at) {
    // Remembered for a later touchUp that gives no position; drags pass through here too, so they
    // also update it.
    lastPosition_[finger] = at;
    InputEvent e{type};
    e.fingerId = device(finger);
    e.position = at;
    e.coords = timeline_->coords;
    Input::get().post(e);
}

void ScriptedInput::update() {
    if (!timeline_) return;
    // The clock starts at the first step rather than in play(), so now_ is exactly 0 on frame 0.
    // Unscaled time keeps it running while the game is paused.
    if (++frame_ == 0) startTime_ = Time::unscaledTime();
    now_ = Time::unscaledTime() - startTime_;
    Input& input = Input::get();
    // Releases go first, before anything new is fired. A tap fired on frame 12 queues its release
    // for frame 13, so press and release fall in separate frames, and a key tapped on two frames
    // running goes up before it goes down again.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->frame > frame_) {
            ++it;
            continue;
        }
        input.post(it->event);
        it = releases_.erase(it);
    }
    // Drags advance before new events fire, so a drag begun in this step makes its first move in
    // the next one.
    std::erase_if(drags_, [this](const Drag& d) { return advance(d); });
    for (size_t i = 0; i < timeline_->events.size(); ++i) {
        const Event& e = timeline_->events[i];
        // Due means at or past the moment, so a timed event that falls between two frames fires on
        // the later one. The small tolerance absorbs rounding in the time subtraction.
        const bool due = e.atTime ? e.time <= now_ + 1e-6 : e.frame <= frame_;
        // Events due in the same step fire in file order, whatever their times; fired_ makes each
        // of them post once.
        if (fired_[i] || !due) continue;
        fired_[i] = true;
        fire(e);
    }
}

// Moves a drag on; true once it has been released.
bool ScriptedInput::advance(const Drag& d) {
    const Event& e = d.event;
    // With frames set, progress counts frames: a drag of 10 frames pressed on frame 9 is at 0.1 on
    // frame 10 and releases on frame 19. Otherwise it is elapsed real time over duration.
    const float progress = e.frames > 0 ? float(frame_ - d.startFrame) / float(e.frames)
                                        : float((now_ - d.startTime) / e.duration);
    // Capped at 1 because a slow frame can carry timed progress past the end, and the finger must
    // not overshoot "to".
    const Vec2 at = glm::mix(e.position, e.to, std::min(progress, 1.0f));
    postFinger(InputEvent::Type::FingerMove, e.finger, at);
    if (progress < 1) return false;
    postFinger(InputEvent::Type::FingerUp, e.finger, e.to);
    return true;
}

void ScriptedInput::fire(const Event& e) {
    using T = Event::Type;
    Input& input = Input::get();
    const Coords c = timeline_->coords;
    switch (e.type) {
        case T::TouchDown:
            postFinger(InputEvent::Type::FingerDown, e.finger, e.position);
            break;
        case T::TouchMove:
            postFinger(InputEvent::Type::FingerMove, e.finger, e.position);
            break;
        case T::TouchUp:
            // Without a position the finger lifts where it is.
            postFinger(InputEvent::Type::FingerUp, e.finger,
                       e.hasPosition ? e.position : lastPosition_[e.finger]);
            break;
        case T::Drag:
            postFinger(InputEvent::Type::FingerDown, e.finger, e.position);
            // Keeps a copy of the event with the frame and time of the press, the origin for the
            // progress in advance().
            drags_.push_back({e, frame_, now_});
            break;
        case T::KeyDown:
            input.post(InputEvent::keyDown(e.key));
            break;
        case T::KeyUp:
            input.post(InputEvent::keyUp(e.key));
            break;
        case T::KeyTap:
            input.post(InputEvent::keyDown(e.key));
            // Held for the next frame, so the key is down for one whole input step.
            releases_.push_back({frame_ + 1, InputEvent::keyUp(e.key)});
            break;
        case T::Click:
            click(e);
            break;
        case T::MouseDown:
            input.post(InputEvent::mouseDown(e.button, e.position, c));
            break;
        case T::MouseUp:
            input.post(InputEvent::mouseUp(e.button, e.position, c));
            break;
        case T::MouseMove:
            input.post(InputEvent::mouseMove(e.position, c));
            break;
        case T::FocusLost:
            input.post(InputEvent::focusLost());
            break;
        case T::Resize:
            // A resize carries its size in position, as whole pixels after truncation.
            input.post(InputEvent::resize(int(e.position.x), int(e.position.y)));
            break;
        case T::Wheel:
            input.post(InputEvent::wheel(e.value));
            break;
        case T::PadDown:
        case T::PadUp:
            // Press and release share this call; the comparison supplies the pressed flag.
            input.post(InputEvent::padButton(PadButton(e.button), e.type == T::PadDown));
            break;
        case T::PadTap:
            input.post(InputEvent::padButton(PadButton(e.button), true));
            releases_.push_back({frame_ + 1, InputEvent::padButton(PadButton(e.button), false)});
            break;
        case T::PadAxis:
            input.post(InputEvent::padAxis(PadAxis(e.button), e.value));
            break;
        case T::PadRemoved:
            input.post(InputEvent::padRemoved());
            break;
    }
}

void ScriptedInput::click(const Event& e) {
    GameObject* target = engine_.world().find(e.path);
    const RectTransform* rect = target ? target->getComponent<RectTransform>() : nullptr;
    if (!rect) {
        // A missing target skips this click and the script goes on. The pointer tells the author
        // which entry of the file to look at.
        Log::error(timeline_->file, ": ", e.pointer, ": no active interface element '", e.path,
                   "' to click");
        return;
    }
    // Lays out the canvases first, so the centre read below reflects this frame's interface and
    // not an earlier layout.
    Canvas::updateAll();
    const Vec2 centre = rect->screenCenter();
    Input::get().post(InputEvent::fingerDown(device(e.finger), centre));
    // Releases at the centre measured at the press, even if the element moves in between.
    releases_.push_back({frame_ + 1, InputEvent::fingerUp(device(e.finger), centre)});
}

}  // namespace vantage
