#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/InitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vantage {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A position 0-1 along a track, shown by a handle that covers `size` (0-1) of
// the track. Pressing the track moves the handle there; dragging moves it with
// the pointer. `numberOfSteps` above 1 snaps the value to that many steps.
class Scrollbar : public Selectable,
                  public InitializePotentialDragHandler,
                  public BeginDragHandler,
                  public DragHandler {
    VANTAGE_COMPONENT(Scrollbar)
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0;
    UiEvent onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float clampValue(float v) const;

    void onEnable() override;
    void update() override;
    void onPointerDown(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void moveTo(Vec2 screen);
    int axis() const;
    bool reversed() const;
    RectTransform* track() const;

    float grab_ = 0;  // where on the handle it was taken, 0-1 of the track
    float shown_ = -1e30f;
    float shownSize_ = -1e30f;
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                   "TopToBottom")
