/*
 * Turns touches into press, click and drag calls on interface objects. Each frame it updates the
 * canvas layouts, ray casts every touch and keeps one record per finger from press to release. A
 * press picks the objects that will receive the later events, movement may turn it into a drag,
 * and release ends both and decides whether it was a click. Handlers are looked up from the hit
 * object upwards through its ancestors.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/InitializePotentialDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace vantage {
namespace {

// Disabled handlers do not count, so the search in handlerOf passes over them to an ancestor.
template <typename H>
bool handles(const GameObject& g) {
    for (const auto& c : g.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of kind H.
template <typename H>
GameObject* handlerOf(GameObject* g) {
    for (; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (handles<H>(*g)) return g;
    return nullptr;
}

// Calls every enabled handler of kind H on `g`; false when it has none.
template <typename H, typename F>
bool execute(GameObject* g, F&& call) {
    if (!g || !g->alive()) return false;
    bool any = false;
    const auto& list = g->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace

EventSystem::EventSystem() : engine_(Engine::current()) {
    engine_.services().getOrCreate<Input>();  // runs first: created first, hook order after it
    hook_ = engine_.addHook(
        Phase::Input, [this] { process(); }, 10);
}

EventSystem::~EventSystem() {
    engine_.removeHook(hook_);
}

EventSystem& EventSystem::get() {
    return Engine::current().services().getOrCreate<EventSystem>();
}

void EventSystem::setEnabled(bool on) {
    // Held pointers are released as cancelled, so handlers still get their pointer-up and end-drag
    // calls, but no click.
    if (!on && enabled_) cancelAll();
    enabled_ = on;
}

// Id -1 tests the mouse position at the time of the call. Other ids return what the last process()
// found, and false for a finger it did not see.
bool EventSystem::isPointerOverUI(int pointerId) const {
    if (pointerId == -1) return isPointOverUI(Input::get().mousePosition());
    const auto it = over_.find(pointerId);
    return it != over_.end() && it->second;
}

bool EventSystem::isPointOverUI(Vec2 screen) {
    return !UiRaycaster::raycastAll(screen).empty();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::process() {
    over_.clear();
    if (!enabled_) return;
    // Comes before the ray casts so that they test this frame's placements.
    Canvas::updateAll();
    const std::vector<Touch> touches = Input::get().touches();
    for (const Touch& t : touches) {
        UiRaycaster::raycastAll(t.position, hits_);
        GameObject* hit = hits_.empty() ? nullptr : hits_.front().object;
        over_[t.fingerId] = hit != nullptr;
        // A finger without a record counts as newly pressed even if its touch began earlier, for
        // example while the system was disabled. If it is already ending, there is nothing to
        // release and it is skipped.
        const bool known = pointers_.count(t.fingerId) != 0;
        if (t.phase == TouchPhase::Began || !known) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            PointerEventData& p = pointers_[t.fingerId];
            p.pointerId = t.fingerId;
            p.position = t.position;
            p.delta = Vec2(0.0f);
            p.current = hit;
            p.clickCount = t.tapCount;
            press(p, hit);
            continue;
        }
        PointerEventData& p = pointers_[t.fingerId];
        p.delta = t.deltaPosition;
        p.position = t.position;
        p.current = hit;
        // Moves before releasing, so the movement of the final frame still reaches the dragged
        // object.
        move(p);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            release(p, hit, t.phase == TouchPhase::Canceled);
            pointers_.erase(t.fingerId);
        }
    }
    // A finger that vanished without an end (the input was reset) is cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        release(it->second, nullptr, true);
        it = pointers_.erase(it);
    }
}

void EventSystem::press(PointerEventData& p, GameObject* hit) {
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    // Set before the potential-drag call below, so a handler can clear it there to start dragging
    // at the first movement.
    p.useDragThreshold = true;
    p.rawPressed = hit;
    GameObject* target = handlerOf<PointerDownHandler>(hit);
    if (target)
        execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.onPointerDown(p); });
    else
        target = handlerOf<PointerClickHandler>(hit);
    // An object that handles pointer-down takes the press; only without one does the nearest click
    // handler become the pressed object.
    p.clickTime = Time::unscaledTime();
    p.pressed = target;
    GameObject* drag = handlerOf<DragHandler>(hit);
    // Remembered from the press on, but no drag events are sent until move() sees enough movement.
    p.dragged = drag;
    if (drag)
        execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(p); });
}

void EventSystem::move(PointerEventData& p) {
    GameObject* drag = p.dragged.get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured from the press position, not summed over frames, so jitter around one spot does
        // not start a drag.
        const bool far = glm::distance(p.position, p.pressPosition) >= kDragThreshold;
        if (p.delta == Vec2(0.0f) || (p.useDragThreshold && !far)) return;
        execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(p); });
        // Set after the begin call, so onBeginDrag still sees dragging as false. The first onDrag
        // follows in the same frame.
        p.dragging = true;
        // The drag takes the pointer from a different pressed object.
        if (GameObject* pressed = p.pressed.get(); pressed && pressed != drag) {
            execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p); });
            // Rules out a click on release. An object that is both pressed and dragged skips this
            // block and can still be clicked after a drag.
            p.eligibleForClick = false;
            p.pressed.reset();
        }
    }
    // The object is looked up again because onBeginDrag may have changed or destroyed it.
    if (p.delta != Vec2(0.0f) && p.dragged)
        execute<DragHandler>(p.dragged.get(), [&](DragHandler& h) { h.onDrag(p); });
}

// Sends pointer-up, then the click, then end-drag, and clears the references last so that handlers
// can still read them.
void EventSystem::release(PointerEventData& p, GameObject* hit, bool canceled) {
    GameObject* pressed = p.pressed.get();
    execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p); });
    // Compares handlers rather than the hit objects, so pressing a button's label and releasing
    // over its icon still clicks the button.
    GameObject* clickTarget = handlerOf<PointerClickHandler>(hit);
    if (!canceled && pressed && p.eligibleForClick && clickTarget == pressed)
        execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.onPointerClick(p); });
    if (p.dragging && p.dragged)
        execute<EndDragHandler>(p.dragged.get(), [&](EndDragHandler& h) { h.onEndDrag(p); });
    p.dragging = false;
    p.pressed.reset();
    p.dragged.reset();
}

void EventSystem::cancelAll() {
    for (auto& [id, p] : pointers_)
        release(p, nullptr, true);
    // Cleared after the loop, since release() resets a record but leaves it in the map being
    // walked.
    pointers_.clear();
}

}  // namespace vantage
