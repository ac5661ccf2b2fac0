#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/InitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vantage {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between `minValue` and `maxValue` set by pressing or dragging along
// the slider. The fill rectangle stretches from the start to the value and the
// handle sits at the value; both are placed by their anchors in their parents.
// `onValueChanged` gets the new value whenever it changes through setValue,
// a press or a drag; writing `value` directly only moves the visuals.
class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
    VANTAGE_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);
    // The value after clamping to the range and rounding for whole numbers.
    float clampValue(float v) const;

    void onEnable() override;
    void update() override;
    void onPointerDown(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void updateDrag(const PointerEventData& event);
    int axis() const;
    bool reversed() const;
    RectTransform* clickRect() const;

    Vec2 offset_{0.0f};
    float shown_ = -1e30f;
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                   "TopToBottom")
