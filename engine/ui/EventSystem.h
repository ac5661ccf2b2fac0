#pragma once
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRaycaster.h"

namespace vantage {

struct Touch;

// Turns touches (and the mouse acting as a finger) into pointer events on
// interface elements, each frame right after the input step. The element hit
// at the press is the target: its down handler (or, going up the hierarchy,
// the first object with one) gets down and later up; click comes only when
// released over that same object; a drag that starts on an element stays with
// it until release, wherever the pointer goes.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;  // pixels

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& get();

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Whether the pointer with this finger id was over an element this frame;
    // -1 asks about the mouse position now.
    bool isPointerOverUI(int pointerId = -1) const;
    static bool isPointOverUI(Vec2 screen);
    // The pointer's state while it is down; null otherwise.
    const PointerEventData* pointer(int pointerId) const;

    // Engine side: one step (run by the Input phase hook).
    void process();

private:
    void press(PointerEventData& p, GameObject* hit);
    void move(PointerEventData& p);
    void release(PointerEventData& p, GameObject* hit, bool canceled);
    void cancelAll();

    Engine& engine_;
    Engine::HookId hook_;
    bool enabled_ = true;
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> over_;
    std::vector<UiRaycaster::Hit> hits_;
};

}  // namespace vantage
