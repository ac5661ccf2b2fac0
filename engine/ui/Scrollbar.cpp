/*
 * Maps a value of 0-1 to the handle's anchors within its track, and pointer positions back to a
 * value. Changes through the setters and drags meet in set(), which clamps, moves the handle and
 * then notifies. A press records in `grab_` where the handle was caught, and the drags that follow
 * subtract it.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/PointerEventData.h"

namespace vantage {

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::LeftToRight ||
                   direction == ScrollbarDirection::RightToLeft
               ? 0
               : 1;
}

bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft ||
           direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::clampValue(float v) const {
    v = clamp01(v);
    // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.3 becomes round(1.2) / 4 =
    // 0.25.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    return v;
}

void Scrollbar::setValue(float v) {
    set(v, true);
}

void Scrollbar::setValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::set(float v, bool notify) {
    const float next = clampValue(v);
    const bool changed = next != value;
    value = next;
    updateVisuals();
    // Runs last, so a listener sees the new value and handle, and setting the same value again
    // from inside it does not notify again.
    if (changed && notify) onValueChanged.invoke(OpArg(value));
}

void Scrollbar::onEnable() {
    Selectable::onEnable();
    set(value, false);
}

void Scrollbar::update() {
    Selectable::update();
    // Catches `value` or `size` written directly to the fields; the handle follows without
    // notifying listeners.
    if (value != shown_ || size != shownSize_) set(value, false);
}

void Scrollbar::updateVisuals() {
    shown_ = value;
    shownSize_ = size;
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const float s = clamp01(size);
    const int a = axis();
    Vec2 lo(0.0f), hi(1.0f);
    // The handle covers `size` of the track and travels over the rest: value 0.5 with size 0.2
    // spans 0.4 to 0.6. Across the axis it keeps the full 0-1.
    float start = value * (1 - s);
    if (reversed()) start = 1 - s - start;
    lo[a] = start;
    hi[a] = start + s;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

// The handle's anchors are relative to its parent, so that rectangle is the track; the scrollbar's
// own is the fallback.
RectTransform* Scrollbar::track() const {
    if (const RectTransform* h = handleRect.get(); h && h->transform().parent())
        if (auto* r = h->transform().parent()->gameObject().getComponent<RectTransform>()) return r;
    return getComponent<RectTransform>();
}

void Scrollbar::onPointerDown(PointerEventData& event) {
    if (!interactable) return;
    Selectable::onPointerDown(event);
    const RectTransform* handle = handleRect.get();
    const RectTransform* area = track();
    Vec2 local;
    if (handle && area && handle->containsScreenPoint(event.position) &&
        area->screenPointToLocal(event.position, local)) {
        // Taken by the handle: keep that spot under the finger.
        const Rect r = area->rect();
        const int a = axis();
        const float length = a == 0 ? r.width : r.height;
        const float p = length > 0 ? (local[a] - (a == 0 ? r.x : r.y)) / length : 0;
        const float s = clamp01(size);
        const float start = reversed() ? 1 - s - value * (1 - s) : value * (1 - s);
        // Distance from the handle's centre to the finger, as a fraction of the track. The start
        // is worked out as in updateVisuals(), so the two must agree or the handle jumps on the
        // first drag.
        grab_ = p - (start + s / 2);
        return;
    }
    // Pressed outside the handle: its centre goes to the finger, as far as the ends of the track
    // allow.
    grab_ = 0;
    moveTo(event.position);
}

void Scrollbar::onInitializePotentialDrag(PointerEventData& event) {
    // Lets the handle follow small movements, without waiting for the drag threshold.
    event.useDragThreshold = false;
}

void Scrollbar::onBeginDrag(PointerEventData&) {}

void Scrollbar::onDrag(PointerEventData& event) {
    if (interactable) moveTo(event.position);
}

void Scrollbar::moveTo(Vec2 screen) {
    const RectTransform* area = track();
    Vec2 local;
    if (!area || !area->screenPointToLocal(screen, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float length = a == 0 ? r.width : r.height;
    const float s = clamp01(size);
    // A handle filling the track has no travel, and 1 - s would divide by zero.
    if (length <= 0 || s >= 1) return;
    const float p = (local[a] - (a == 0 ? r.x : r.y)) / length - grab_;
    // Inverse of updateVisuals(): a centre at 0.5 with size 0.2 gives (0.5 - 0.1) / 0.8 = 0.5.
    // Beyond the ends v leaves 0-1, and setValue() clamps it.
    float v = (p - s / 2) / (1 - s);
    if (reversed()) v = 1 - v;
    setValue(v);
}

VANTAGE_REGISTER(Scrollbar, [](auto& t) {
    describeSelectable(t);
    t.field("handleRect", &Scrollbar::handleRect);
    t.field("direction", &Scrollbar::direction);
    t.field("value", &Scrollbar::value);
    t.field("size", &Scrollbar::size);
    t.field("numberOfSteps", &Scrollbar::numberOfSteps);
    t.field("onValueChanged", &Scrollbar::onValueChanged);
    t.op("SetValue", &Scrollbar::setValue);
})

}  // namespace vantage
