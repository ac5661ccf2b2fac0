/*
 * Turns posted window events into per-frame state for keys, mouse, pad and touches. Events wait in
 * a queue until the input phase, where one update clears the last frame's edges, applies the
 * events in order and then derives touches and eased axes. A release that arrives in the same
 * frame as its press is put off to the next update, so polling code can see the press held. Mouse
 * and touch feed each other: the left button can act as a finger, and the first finger can act as
 * that button. Fixed steps read a separate touch list, because frames and steps do not run one to
 * one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vantage {
namespace {

// Stands in for a device id on the finger made from the mouse. Lookups also compare the mouse
// flag, so a real device with this id would not be confused with it.
constexpr int64_t kMouseDevice = std::numeric_limits<int64_t>::min();
constexpr float kMultiTapSeconds = 0.3f;
constexpr float kMultiTapPixels = 50.0f;
// Turns pixels of mouse travel into axis units: 30 pixels in a frame read as 3.0.
constexpr float kMouseAxisScale = 0.1f;

bool anyHeld(const std::vector<Key>& keys, const auto& state) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return state[size_t(k)].held; });
}

// Events that touch the same key, button or finger as `e`.
bool sameSource(const InputEvent& a, const InputEvent& b) {
    using T = InputEvent::Type;
    const auto group = [](T t) {
        switch (t) {
            case T::KeyDown:
            case T::KeyUp:
                return 0;
            case T::MouseButtonDown:
            case T::MouseButtonUp:
            case T::MouseMove:
                return 1;
            case T::FingerDown:
            case T::FingerMove:
            case T::FingerUp:
                return 2;
            case T::PadButtonDown:
            case T::PadButtonUp:
                return 4;
            default:
                // Wheel, resize, focus, pad axis and pad removal events share this group, which
                // matches nothing below, so they do not wait behind a postponed event.
                return 3;
        }
    };
    if (group(a.type) != group(b.type)) return false;
    switch (group(a.type)) {
        case 0:
            return a.key == b.key;
        case 1:
            // All mouse events count as one source whatever their button, so a move cannot
            // overtake a postponed release and shift where it lands.
            return true;
        case 2:
            return a.fingerId == b.fingerId;
        case 4:
            return a.button == b.button;
        default:
            return false;
    }
}

}  // namespace

Input::Input() : engine_(Engine::current()) {
    hook_ = engine_.addHook(
        Phase::Input, [this] { update(); }, 0);
    // Marks contacts as seen by a step and zeroes their movement, so it belongs after the step's
    // own readers.
    stepHook_ = engine_.addHook(
        Phase::FixedStep, [this] { consumeStep(); }, 1000);
    buttons_ = {{"Jump", {{Key::Space}}},
                {"Fire1", {{Key::F, Key::LeftCtrl}, 0}},
                {"Fire2", {{Key::LeftAlt}, 1}},
                {"Submit", {{Key::Enter}}},
                {"Cancel", {{Key::Escape}}}};
    AxisBinding horizontal{{Key::A, Key::Left}, {Key::D, Key::Right}};
    horizontal.pad = PadAxis::LeftX;
    AxisBinding vertical{{Key::S, Key::Down}, {Key::W, Key::Up}};
    vertical.pad = PadAxis::LeftY;
    vertical.padInverted = true;  // pads report up as negative
    AxisBinding mouseX{{}, {}, AxisBinding::Source::MouseX};
    AxisBinding mouseY{{}, {}, AxisBinding::Source::MouseY};
    axes_ = {{"Horizontal", {horizontal}},
             {"Vertical", {vertical}},
             {"Mouse X", {mouseX}},
             {"Mouse Y", {mouseY}}};
}

Input::~Input() {
    engine_.removeHook(hook_);
    engine_.removeHook(stepHook_);
}

Input& Input::get() {
    return Engine::current().services().getOrCreate<Input>();
}

void Input::post(const InputEvent& event) {
    // Only stores the event; what the getters report changes at the next update.
    queue_.push_back(event);
}

Touch Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Log::error("touch index ", index, " out of range (", touchCount(), " touches)");
        return Touch{};
    }
    return touches_[size_t(index)];
}

bool Input::getMouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].held;
}
bool Input::getMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].down;
}
bool Input::getMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].up;
}

bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}
bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down; });
}

const Input::ButtonBinding* Input::button(std::string_view name) const {
    // Names compare exactly here, case included. The returned pointer goes into buttons_, so it
    // must not be kept across setButton, which may grow the vector.
    for (const auto& [n, b] : buttons_)
        if (n == name) return &b;
    warnUnknown("button", name);
    return nullptr;
}

const Input::Axis* Input::axis(std::string_view name) const {
    for (const auto& [n, a] : axes_)
        if (n == name) return &a;
    warnUnknown("axis", name);
    return nullptr;
}

void Input::warnUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    // Logs once per kind and name, since a wrong name is likely to be polled every frame.
    if (warned_.insert(key).second) Log::error("unknown input ", kind, " '", name, "'");
}

bool Input::getButton(std::string_view name) const {
    const ButtonBinding* b = button(name);
    return b && (anyHeld(b->keys, keys_) || getMouseButton(b->mouseButton));
}

bool Input::getButtonDown(std::string_view name) const {
    const ButtonBinding* b = button(name);
    if (!b) return false;
    // True in the frame any bound key goes down, even while another one is held: with F held,
    // pressing LeftCtrl makes Fire1 go down again.
    const bool key =
        std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return keys_[size_t(k)].down; });
    return key || getMouseButtonDown(b->mouseButton);
}

bool Input::getButtonUp(std::string_view name) const {
    const ButtonBinding* b = button(name);
    if (!b) return false;
    const bool key =
        std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return keys_[size_t(k)].up; });
    return key || getMouseButtonUp(b->mouseButton);
}

float Input::getAxis(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a) return 0;
    // Mouse axes are already a movement per frame and are returned without easing.
    if (a->binding.source != AxisBinding::Source::Keys) return rawAxisValue(*a);
    // Keys win over the stick; a stick is analogue and needs no easing.
    const float pad = padAxisValue(*a);
    // With no key held and the stick at rest this is the eased value, which lets an axis glide
    // back to zero after its key is let go.
    return pad != 0 && rawAxisValue(*a) == 0 ? pad : a->value;
}

float Input::getAxisRaw(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a) return 0;
    const float keys = rawAxisValue(*a);
    // For a mouse axis the first value is the mouse movement and the pad part is 0, so the same
    // line serves both sources.
    return keys != 0 ? keys : padAxisValue(*a);
}

float Input::padAxisValue(const Axis& a) const {
    // PadAxis::Count in a binding means that no stick is bound.
    if (a.binding.source != AxisBinding::Source::Keys || a.binding.pad == PadAxis::Count) return 0;
    const float v = getPadAxis(a.binding.pad);
    return a.binding.padInverted ? -v : v;
}

float Input::getPadAxis(PadAxis axis) const {
    if (axis == PadAxis::Count) return 0;
    const float v = padAxes_[size_t(axis)];
    const float magnitude = std::abs(v);
    // With a dead zone of 0.2, for example, a reading of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and
    // the sign is put back last. Without the rescale the value would jump to 0.2 at the edge of
    // the zone.
    if (magnitude <= kPadDeadZone) return 0;
    // Rescaled so the stick still reaches 1 at its edge.
    return std::copysign(std::min(1.0f, (magnitude - kPadDeadZone) / (1 - kPadDeadZone)), v);
}

float Input::rawAxisValue(const Axis& a) const {
    switch (a.binding.source) {
        case AxisBinding::Source::MouseX:
            return mouseDelta().x * kMouseAxisScale;
        case AxisBinding::Source::MouseY:
            return mouseDelta().y * kMouseAxisScale;
        case AxisBinding::Source::Keys:
            break;
    }
    // Gives -1, 0 or 1. Keys held on both sides cancel out, and two keys on the same side count
    // once.
    return float(anyHeld(a.binding.positive, keys_)) - float(anyHeld(a.binding.negative, keys_));
}

void Input::setButton(std::string name, ButtonBinding binding) {
    for (auto& [n, b] : buttons_)
        if (n == name) {
            b = std::move(binding);
            return;
        }
    buttons_.emplace_back(std::move(name), std::move(binding));
}

void Input::setAxis(std::string name, AxisBinding binding) {
    for (auto& [n, a] : axes_)
        if (n == name) {
            // A fresh Axis also drops the value eased under the old binding.
            a = Axis{std::move(binding)};
            return;
        }
    axes_.emplace_back(std::move(name), Axis{std::move(binding)});
}

void Input::setScreenSize(int width, int height) {
    // Positions are scaled and flipped by this size, so a zero or negative one is refused and the
    // last good size stays.
    if (width <= 0 || height <= 0) {
        Log::error("ignored screen size ", width, " x ", height);
        return;
    }
    width_ = width;
    height_ = height;
}

Vec2 Input::toPixels(Vec2 p, Coords coords) const {
    return toPixels(p, coords, screenSize());
}

Vec2 Input::toPixels(Vec2 p, Coords coords, Vec2 size) {
    // The result is in pixels with y going up from the bottom left. On a 1920 x 1080 screen,
    // top-left pixels (100, 200) become (100, 880), and normalized top-left (0.25, 0.25) becomes
    // (480, 810).
    switch (coords) {
        case Coords::PixelsBottomLeft:
            return p;
        case Coords::PixelsTopLeft:
            return {p.x, size.y - p.y};
        case Coords::NormalizedBottomLeft:
            return p * size;
        case Coords::NormalizedTopLeft:
            return {p.x * size.x, (1.0f - p.y) * size.y};
    }
    return p;
}

// ---- the frame step ---------------------------------------------------------

void Input::update() {
    // Has to come before any event is applied, because it clears the edges and phases that the
    // events are about to set.
    beginFrame();
    if (recorder_) {
        // Tracks resizes inside the queue, so a position after a Resize is converted with the new
        // size, although setScreenSize has not been called for it yet.
        Vec2 size = screenSize();
        for (InputEvent e : queue_) {
            using T = InputEvent::Type;
            const bool positioned = e.type == T::MouseButtonDown || e.type == T::MouseButtonUp ||
                                    e.type == T::MouseMove || e.type == T::FingerDown ||
                                    e.type == T::FingerMove || e.type == T::FingerUp;
            if (e.type == T::Resize) {
                if (e.position.x > 0 && e.position.y > 0) size = e.position;
            } else if (positioned) {
                e.position = toPixels(e.position, e.coords, size);
                e.coords = Coords::PixelsBottomLeft;
            }
            // The recorder gets the events as they arrived, before any are postponed, and
            // postponed ones are not recorded a second time.
            recorder_(e);
        }
    }
    std::vector<InputEvent> events;
    // Postponed events go ahead of the new ones, which keeps the order within a source.
    events.swap(deferred_);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    // Take down, up, down of one key in a single frame. The first down applies, the up is
    // postponed and the second down waits behind it. The next update applies both, so that frame
    // shows the key going up and down again, and it stays held.
    std::vector<InputEvent> later;
    for (const InputEvent& e : events) {
        // Once one event of a source waits, the rest of that source waits too.
        const bool blocked = std::any_of(later.begin(), later.end(),
                                         [&](const InputEvent& l) { return sameSource(l, e); });
        if (blocked)
            later.push_back(e);
        else
            apply(e, later);
    }
    deferred_ = std::move(later);
    finishFrame();
}

void Input::beginFrame() {
    for (auto& k : keys_)
        k.down = k.up = false;
    for (auto& b : mouseButtons_)
        b.down = b.up = false;
    for (auto& b : padButtons_)
        b.down = b.up = false;
    scroll_ = Vec2(0.0f);
    previousMouse_ = mouse_;
    // A finished touch stays listed for the frame in which it ended and goes here, which also
    // frees its finger id.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        // The movement of the frame is measured from this point.
        f.frameStart = f.touch.position;
    }
}

void Input::apply(const InputEvent& e, std::vector<InputEvent>& later) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            applyKey(e, later);
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp:
        case T::MouseMove:
            applyMouse(e, later);
            break;
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
            applyFinger(e, later);
            break;
        case T::FocusLost:
            releaseEverything();
            // Everything has just been let go, so a postponed press must not come back and hold a
            // key after focus is lost.
            later.clear();
            break;
        case T::Resize:
            setScreenSize(int(e.position.x), int(e.position.y));
            break;
        case T::MouseWheel:
            scroll_ += e.position;
            padInUse_ = false;
            break;
        case T::PadButtonDown:
        case T::PadButtonUp:
        case T::PadAxis:
        case T::PadRemoved:
            applyPad(e, later);
            break;
    }
}

void Input::applyPad(const InputEvent& e, std::vector<InputEvent>& later) {
    using T = InputEvent::Type;
    if (e.type == T::PadRemoved) {
        releasePad();
        padInUse_ = false;
        return;
    }
    if (e.type == T::PadAxis) {
        // Axis events carry the axis number in button and the reading in position.x.
        if (e.button < 0 || e.button >= int(PadAxis::Count)) return;
        const bool trigger = e.button >= int(PadAxis::LeftTrigger);
        // std::clamp would let a NaN through, so a reading that is not finite counts as zero.
        const float v = std::isfinite(e.position.x) ? e.position.x : 0.0f;
        padAxes_[size_t(e.button)] = std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
        // Only a push past the dead zone marks the pad as in use; a stick that drifts slightly
        // does not take over from keyboard or mouse.
        if (std::abs(v) > kPadDeadZone) padInUse_ = true;
        return;
    }
    if (e.button < 0 || e.button >= int(PadButton::Count)) return;
    KeyState& b = padButtons_[size_t(e.button)];
    padInUse_ = true;
    if (e.type == T::PadButtonDown) {
        // A repeated down must not raise a second edge.
        if (b.held) return;
        b.held = b.down = true;
    } else if (b.held) {
        // A press and release in one frame is still seen as down for a frame.
        if (b.down) {
            later.push_back(e);
            return;
        }
        b.held = false;
        b.up = true;
    }
}

void Input::applyKey(const InputEvent& e, std::vector<InputEvent>& later) {
    if (e.key == Key::Unknown || e.key == Key::Count) return;
    padInUse_ = false;
    KeyState& k = keys_[size_t(e.key)];
    if (e.type == InputEvent::Type::KeyDown) {
        if (k.held) return;  // auto-repeat
        k.held = k.down = true;
    } else if (k.held) {
        // Pressed in this same frame, so the release waits for the next update. Applied now, it
        // would clear held before any polling code saw the key.
        if (k.down) {
            later.push_back(e);
            return;
        }
        k.held = false;
        k.up = true;
    }
}

void Input::setMouseButton(int button, bool held) {
    KeyState& b = mouseButtons_[size_t(button)];
    // No change means no edge, so callers may repeat a state freely. The index must already be in
    // range.
    if (b.held == held) return;
    b.held = held;
    (held ? b.down : b.up) = true;
}

void Input::applyMouse(const InputEvent& e, std::vector<InputEvent>& later) {
    using T = InputEvent::Type;
    const Vec2 p = toPixels(e.position, e.coords);
    padInUse_ = false;
    if (e.type == T::MouseMove) {
        mouse_ = p;
        // Moves reach the touch list only while a mouse finger exists, that is, during a
        // left-button drag.
        if (findFinger(kMouseDevice, true)) fingerMove(kMouseDevice, true, p);
        return;
    }
    if (e.button < 0 || e.button >= kMouseButtons) return;
    const KeyState& b = mouseButtons_[size_t(e.button)];
    // Returns before mouse_ is updated, so the pointer stays at its earlier position until the
    // release is applied.
    if (e.type == T::MouseButtonUp && b.held && b.down) {
        later.push_back(e);
        return;
    }
    mouse_ = p;
    const bool down = e.type == T::MouseButtonDown;
    setMouseButton(e.button, down);
    if (e.button != 0) return;
    // The mouse makes a finger only when no real one is down, which keeps simulated and real
    // touches apart.
    if (down && !hasRealFinger() && !findFinger(kMouseDevice, true))
        fingerDown(kMouseDevice, true, p);
    else if (!down && findFinger(kMouseDevice, true))
        fingerUp(kMouseDevice, true, p);
}

void Input::applyFinger(const InputEvent& e, std::vector<InputEvent>& later) {
    using T = InputEvent::Type;
    const Vec2 p = toPixels(e.position, e.coords);
    padInUse_ = false;
    const auto ignored = std::find(ignoredDevices_.begin(), ignoredDevices_.end(), e.fingerId);
    if (ignored != ignoredDevices_.end()) {
        // An ignored finger stays ignored until it lifts, even if the finger that blocked it has
        // gone by then.
        if (e.type == T::FingerUp) ignoredDevices_.erase(ignored);
        return;
    }
    switch (e.type) {
        case T::FingerDown:
            sawRealTouch_ = true;
            // A real touch takes over from a mouse drag, whose finger ends as Canceled and not as
            // a normal lift.
            if (Finger* m = findFinger(kMouseDevice, true)) m->touch.phase = TouchPhase::Canceled;
            // A second down for a finger that is still in contact is dropped.
            if (findFinger(e.fingerId, false)) return;
            if (!multiTouch_ && hasRealFinger()) {
                ignoredDevices_.push_back(e.fingerId);
                return;
            }
            fingerDown(e.fingerId, false, p);
            break;
        case T::FingerMove:
            fingerMove(e.fingerId, false, p);
            break;
        default:
            if (!fingerUp(e.fingerId, false, p)) later.push_back(e);
            break;
    }
}

Input::Finger* Input::findFinger(int64_t device, bool mouse) {
    // Finished contacts are skipped, so a device id used again in the same frame starts a new
    // contact and does not revive the old one.
    for (auto& f : fingers_)
        if (f.device == device && f.mouse == mouse && f.touch.phase != TouchPhase::Ended &&
            f.touch.phase != TouchPhase::Canceled)
            return &f;
    return nullptr;
}

bool Input::hasRealFinger() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return !f.mouse && f.touch.phase != TouchPhase::Ended &&
               f.touch.phase != TouchPhase::Canceled;
    });
}

int Input::lowestFreeId() const {
    // Ids stay small and are reused: with 0 and 1 down, once 0 has lifted and been erased the next
    // press gets 0 again. A touch that ended this frame still holds its id.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [id](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

void Input::fingerDown(int64_t device, bool mouse, Vec2 p) {
    const double now = Time::unscaledTime();
    // The contact number is new for each press, unlike the finger id, so the fixed-step list can
    // tell two presses with the same id apart.
    Finger f{device, mouse, Touch{}, p, now, nextContact_++};
    f.touch.fingerId = lowestFreeId();
    f.touch.position = p;
    f.touch.phase = TouchPhase::Began;
    // Measured from the last lift, not the last press. After a single tap lifted at 2.0 s, a press
    // nearby at 2.25 s counts as tap 2, while one at 2.4 s starts again at 1.
    const bool repeat = now - lastTapTime_ <= kMultiTapSeconds &&
                        glm::distance(p, lastTapPosition_) <= kMultiTapPixels;
    f.touch.tapCount = repeat ? lastTapCount_ + 1 : 1;
    fingers_.push_back(f);
    mirrorPrimaryFinger(f, true, false);
}

void Input::fingerMove(int64_t device, bool mouse, Vec2 p) {
    Finger* f = findFinger(device, mouse);
    if (!f || f->touch.position == p) return;
    f->touch.position = p;
    // A finger that lands and moves in one frame keeps reporting Began, so its start is not lost.
    if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
    mirrorPrimaryFinger(*f, false, false);
}

bool Input::fingerUp(int64_t device, bool mouse, Vec2 p) {
    Finger* f = findFinger(device, mouse);
    if (!f) return true;
    // False tells the caller to postpone the release, because the press is only from this frame.
    // An unknown finger returns true, as there is nothing to wait for.
    if (f->touch.phase == TouchPhase::Began) return false;
    f->touch.position = p;
    f->touch.phase = TouchPhase::Ended;
    lastTapPosition_ = p;
    lastTapTime_ = Time::unscaledTime();
    lastTapCount_ = f->touch.tapCount;
    mirrorPrimaryFinger(*f, false, true);
    return true;
}

// On a touch screen the first finger is also the primary mouse button.
void Input::mirrorPrimaryFinger(const Finger& f, bool down, bool up) {
    // Only real fingers with id 0 are mirrored. Without the mouse test, a finger made from the
    // mouse would feed back into the button that made it.
    if (f.mouse || !simulateMouse_ || f.touch.fingerId != 0) return;
    mouse_ = f.touch.position;
    if (down) setMouseButton(0, true);
    if (up) setMouseButton(0, false);
}

// Raises the up edge for whatever was held, so code waiting for a release still gets one. Touches
// become Canceled, except those that had already ended.
void Input::releaseEverything() {
    for (auto& k : keys_)
        if (k.held) {
            k.held = false;
            k.up = true;
        }
    for (int b = 0; b < kMouseButtons; ++b)
        setMouseButton(b, false);
    for (auto& f : fingers_)
        if (f.touch.phase != TouchPhase::Ended) f.touch.phase = TouchPhase::Canceled;
    ignoredDevices_.clear();
    // Set straight to zero, so an axis does not glide on after focus is lost.
    for (auto& [name, a] : axes_)
        a.value = 0;
    releasePad();
}

void Input::releasePad() {
    for (auto& b : padButtons_)
        if (b.held) {
            b.held = false;
            b.up = true;
        }
    padAxes_.fill(0);
}

void Input::finishFrame() {
    const double now = Time::unscaledTime();
    touches_.clear();
    for (auto& f : fingers_) {
        Touch& t = f.touch;
        // Net movement over the frame, however many moves arrived: 100 to 130 to 120 gives 20.
        t.deltaPosition = t.phase == TouchPhase::Began ? Vec2(0.0f) : t.position - f.frameStart;
        // A resting finger keeps its old deltaTime, and its next move reports the whole time since
        // the last change.
        if (t.phase != TouchPhase::Stationary) {
            t.deltaTime = float(now - f.changedAt);
            f.changedAt = now;
        }
        touches_.push_back(t);
    }
    // Runs once the phases of this frame are final, since it copies them for the fixed steps.
    latchStepContacts();
    const float dt = Time::unscaledDeltaTime();
    for (auto& [name, a] : axes_) {
        if (a.binding.source != AxisBinding::Source::Keys) continue;
        const float target = rawAxisValue(a);
        // With snap on, reversing direction starts from zero and does not first ease back through
        // the old side.
        if (a.binding.snap && target != 0 && a.value * target < 0) a.value = 0;
        // Sensitivity sets the speed towards a held key, gravity the speed back to rest. At
        // sensitivity 3 and a 0.02 s frame the step is 0.06. The time is unscaled, so axes keep
        // easing at time scale 0.
        const float rate = target != 0 ? a.binding.sensitivity : a.binding.gravity;
        a.value = moveTowards(a.value, target, rate * dt);
    }
}

// ---- what fixed steps see ---------------------------------------------------

void Input::latchStepContacts() {
    for (const Finger& f : fingers_) {
        auto it = std::find_if(stepContacts_.begin(), stepContacts_.end(),
                               [&](const StepContact& c) { return c.contact == f.contact; });
        if (it == stepContacts_.end()) {
            // Pressed this frame: its frame start is where it went down.
            stepContacts_.push_back({f.contact, f.touch, f.frameStart});
            it = std::prev(stepContacts_.end());
        }
        if (it->ended) continue;
        it->touch = f.touch;
        it->ended = f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    }
    // At time scale 0 contacts are consumed once per frame, so they do not pile up until the clock
    // runs again.
    if (Time::timeScale() == 0) {
        buildStepTouches();
        consumeStep();
        return;
    }
    buildStepTouches();
}

void Input::buildStepTouches() {
    stepTouches_.clear();
    for (const StepContact& c : stepContacts_) {
        Touch t = c.touch;
        // Movement since the last step, not the last frame: from a step start of 10, frames at 14
        // and 20 give the next step a delta of 10.
        t.deltaPosition = t.position - c.stepStart;
        // Until a step has seen the contact it shows as Began, even if it has already ended. After
        // that an ended contact keeps its latched Ended or Canceled phase, and the others get
        // theirs from the movement.
        if (!c.beganSeen)
            t.phase = TouchPhase::Began;
        else if (!c.ended)
            t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        stepTouches_.push_back(t);
    }
}

void Input::consumeStep() {
    // A contact that began and ended between two steps shows its end to the
    // step after the one that saw it begin.
    std::erase_if(stepContacts_, [](const StepContact& c) { return c.beganSeen && c.ended; });
    for (StepContact& c : stepContacts_) {
        c.beganSeen = true;
        // A second step in the same frame then sees no movement, so one drag is not counted twice.
        c.stepStart = c.touch.position;
    }
    // Rebuilt at once, because another step may run before the next frame latches new positions.
    buildStepTouches();
}

}  // namespace vantage
