/*
 * Turns presses and drags along a track into a value and places the fill and handle to show it. A
 * pointer position becomes a 0-1 fraction, then a value in the range, and ends in set, which
 * clamps, stores, redraws and then notifies. update compares the value with the last one drawn, so
 * a direct write to the field is also clamped and shown, without a notification.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/PointerEventData.h"

namespace vantage {

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::clampValue(float v) const {
    // Sorting the bounds lets a range run backwards, such as 10 to 0; std::clamp requires lo not
    // above hi.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by.
    if (approximately(minValue, maxValue)) return 0;
    return clamp01(inverseLerp(minValue, maxValue, clampValue(value)));
}

void Slider::setNormalizedValue(float n) {
    setValue(lerp(minValue, maxValue, clamp01(n)));
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    // Tested after clamping, so dragging on past the end, or within one whole number, raises no
    // event.
    const bool changed = next != value;
    value = next;
    updateVisuals();
    // Comes last, so a listener finds the new value stored and the anchors moved.
    if (changed && notify) onValueChanged.invoke(OpArg(value));
}

void Slider::onEnable() {
    Selectable::onEnable();
    set(value, false);
}

void Slider::update() {
    Selectable::update();
    if (value != shown_) set(value, false);
}

void Slider::updateVisuals() {
    shown_ = value;
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reversed())
            lo[a] = 1 - n;
        else
            hi[a] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

// The handle's anchors are fractions of its parent, so pointer positions are measured in that
// parent; failing that, the slider's own rectangle serves.
RectTransform* Slider::clickRect() const {
    const RectTransform* inner = handleRect ? handleRect.get() : fillRect.get();
    if (inner && inner->transform().parent())
        if (auto* r = inner->transform().parent()->gameObject().getComponent<RectTransform>())
            return r;
    return getComponent<RectTransform>();
}

void Slider::onPointerDown(PointerEventData& event) {
    if (!interactable) return;
    Selectable::onPointerDown(event);
    // Clears the offset of an earlier grab, so a press on the track puts the handle's centre under
    // the pointer.
    offset_ = Vec2(0.0f);
    const RectTransform* handle = handleRect.get();
    Vec2 local;
    if (handle && handle->containsScreenPoint(event.position) &&
        handle->screenPointToLocal(event.position, local)) {
        // Grabbing the handle keeps it under the finger instead of jumping.
        const Rect r = handle->rect();
        offset_ = local - Vec2(r.x + r.width / 2, r.y + r.height / 2);
        return;
    }
    updateDrag(event);
}

void Slider::onInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& event) {
    if (interactable) updateDrag(event);
}

void Slider::updateDrag(const PointerEventData& event) {
    const RectTransform* area = clickRect();
    Vec2 local;
    if (!area || !area->screenPointToLocal(event.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    const float start = a == 0 ? r.x : r.y;
    // On an area 200 wide starting at -100, a pointer at 50 that took the handle 10 right of its
    // centre gives (50 + 100 - 10) / 200 = 0.7.
    const float n = clamp01((local[a] - start - offset_[a]) / size);
    setNormalizedValue(reversed() ? 1 - n : n);
}

VANTAGE_REGISTER(Slider, [](auto& t) {
    describeSelectable(t);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("direction", &Slider::direction);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("value", &Slider::value);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.op("SetValue", &Slider::setValue);
})

}  // namespace vantage
