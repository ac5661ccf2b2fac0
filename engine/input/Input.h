#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace vantage {

// The input system of a run (an engine service, `Input::get()`). Platform and
// scripts post events; at the start of each frame (Phase::Input) they are
// applied in order and the frame's state is read from here.
//
// Screen positions are pixels from the bottom-left corner, y up.
// With no real touch screen the left mouse button acts as finger 0; on a touch
// screen the first finger also drives mouse button 0 and the mouse position.
// A press and release within one frame is kept apart: the release is applied
// on the next frame, so a quick tap is always seen as down for one frame.
//
// Named buttons: "Jump" = Space; "Fire1" = F, left Ctrl or the primary pointer;
// "Submit" = Enter; "Cancel" = Escape. Axes: "Horizontal" = A/D and Left/Right,
// "Vertical" = S/W and Down/Up; `getAxis` eases towards the keys (3 units per
// second, snapping through 0 on reversal), `getAxisRaw` is -1, 0 or 1.
// "Mouse X"/"Mouse Y" give the mouse movement of the frame times 0.1.
class Input {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current engine's input system, created on first use.
    static Input& get();

    // Queues an event for the next input step.
    void post(const InputEvent& event);

    // Touches.
    int touchCount() const { return int(touches_.size()); }
    // Touch by index in [0, touchCount()); a default touch (and a log line) otherwise.
    Touch getTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // Touches as fixed steps see them. Frames and steps do not line up (a
    // frame may run no step, or several), so each contact's began and ended
    // phases are held until a step has seen them, and `deltaPosition` is the
    // movement since the last step. A finger lifted and pressed again before
    // a step shows as two contacts, the ended one first. While the time scale
    // is 0 nothing is held: no step will read it.
    const std::vector<Touch>& stepTouches() const { return stepTouches_; }
    bool touchSupported() const { return sawRealTouch_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

    // Mouse.
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseDelta() const { return mouse_ - previousMouse_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // Wheel steps of this frame (y away from the player, x to the right).
    Vec2 mouseScrollDelta() const { return scroll_; }

    // Game controller. Sticks read -1..1 (y down) with a dead zone of
    // kPadDeadZone around the centre; triggers 0..1.
    static constexpr float kPadDeadZone = 0.2f;
    bool getPadButton(PadButton b) const { return padButtons_[size_t(b)].held; }
    bool getPadButtonDown(PadButton b) const { return padButtons_[size_t(b)].down; }
    bool getPadButtonUp(PadButton b) const { return padButtons_[size_t(b)].up; }
    float getPadAxis(PadAxis a) const;
    // The player's last input came from a controller (a button, or a stick or
    // trigger past its dead zone) rather than the screen, the mouse or keys.
    bool padInUse() const { return padInUse_; }

    // Keys.
    bool getKey(Key key) const { return keys_[size_t(key)].held; }
    bool getKeyDown(Key key) const { return keys_[size_t(key)].down; }
    bool getKeyUp(Key key) const { return keys_[size_t(key)].up; }
    bool anyKey() const;
    bool anyKeyDown() const;
    // The device's back key (Escape on desktop) went down this frame.
    bool backKeyDown() const { return getKeyDown(Key::Escape); }

    // Named buttons and axes; unknown names read false / 0 with one log line.
    struct ButtonBinding {
        std::vector<Key> keys;
        int mouseButton = -1;
    };
    struct AxisBinding {
        enum class Source { Keys, MouseX, MouseY };
        std::vector<Key> negative, positive;
        Source source = Source::Keys;
        // A controller axis that drives it when its keys are not held.
        PadAxis pad = PadAxis::Count;
        bool padInverted = false;
        float gravity = 3, sensitivity = 3;
        bool snap = true;
    };
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    void setButton(std::string name, ButtonBinding binding);
    void setAxis(std::string name, AxisBinding binding);

    // Screen size in pixels; the platform reports changes with a Resize event.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Vec2 screenSize() const { return Vec2(float(width_), float(height_)); }
    void setScreenSize(int width, int height);

    // Told every event as its frame takes it, in bottom-left pixels (to record
    // a run); an empty function stops it.
    using Recorder = std::function<void(const InputEvent&)>;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }

    // Engine side: applies the queued events (run by the Input phase hook).
    void update();
    // Converts a position given in `coords` into bottom-left pixels.
    Vec2 toPixels(Vec2 position, Coords coords) const;
    static Vec2 toPixels(Vec2 position, Coords coords, Vec2 screen);

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Finger {
        int64_t device;
        bool mouse;  // the mouse acting as a finger
        Touch touch;
        Vec2 frameStart;
        double changedAt;
        uint64_t contact;  // unique per press, unlike finger ids
    };
    // One press as the fixed steps see it.
    struct StepContact {
        uint64_t contact;
        Touch touch;     // the latest state
        Vec2 stepStart;  // where the last step saw it
        bool beganSeen = false;
        bool ended = false;
    };
    struct Axis {
        AxisBinding binding;
        float value = 0;
    };

    void beginFrame();
    void apply(const InputEvent& e, std::vector<InputEvent>& later);
    void applyKey(const InputEvent& e, std::vector<InputEvent>& later);
    void applyMouse(const InputEvent& e, std::vector<InputEvent>& later);
    void applyFinger(const InputEvent& e, std::vector<InputEvent>& later);
    void applyPad(const InputEvent& e, std::vector<InputEvent>& later);
    void fingerDown(int64_t device, bool mouse, Vec2 p);
    void fingerMove(int64_t device, bool mouse, Vec2 p);
    // False when the release must wait for the next frame.
    bool fingerUp(int64_t device, bool mouse, Vec2 p);
    void releaseEverything();
    void releasePad();
    void finishFrame();
    void latchStepContacts();
    void buildStepTouches();
    // Run after each fixed step: what it saw is consumed.
    void consumeStep();
    Finger* findFinger(int64_t device, bool mouse);
    bool hasRealFinger() const;
    int lowestFreeId() const;
    void mirrorPrimaryFinger(const Finger& f, bool down, bool up);
    void setMouseButton(int button, bool held);
    float rawAxisValue(const Axis& axis) const;
    float padAxisValue(const Axis& axis) const;
    const ButtonBinding* button(std::string_view name) const;
    const Axis* axis(std::string_view name) const;
    void warnUnknown(std::string_view kind, std::string_view name) const;

    Engine& engine_;
    Engine::HookId hook_, stepHook_;
    std::vector<InputEvent> queue_, deferred_;
    std::array<KeyState, size_t(Key::Count)> keys_{};
    std::array<KeyState, kMouseButtons> mouseButtons_{};
    std::array<KeyState, size_t(PadButton::Count)> padButtons_{};
    std::array<float, size_t(PadAxis::Count)> padAxes_{};
    Vec2 scroll_{0.0f};
    bool padInUse_ = false;
    Vec2 mouse_{0.0f}, previousMouse_{0.0f};
    std::vector<Finger> fingers_;
    std::vector<int64_t> ignoredDevices_;
    std::vector<Touch> touches_;
    std::vector<StepContact> stepContacts_;
    std::vector<Touch> stepTouches_;
    uint64_t nextContact_ = 1;
    std::vector<std::pair<std::string, ButtonBinding>> buttons_;
    std::vector<std::pair<std::string, Axis>> axes_;
    mutable std::set<std::string, std::less<>> warned_;
    Recorder recorder_;
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    bool multiTouch_ = true;
    bool simulateMouse_ = true;
    bool sawRealTouch_ = false;
    Vec2 lastTapPosition_{0.0f};
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace vantage
