#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/UiEvent.h"

namespace vantage {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Binds pointer events of its object to calls in scene data: the hold-to-fire
// button runs one operation on press and another on release.
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
    VANTAGE_COMPONENT(EventTrigger)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent callback;

        static void describe(FieldList<Entry>& l) {
            l.field("eventID", &Entry::eventID);
            l.field("callback", &Entry::callback);
        }
    };
    std::vector<Entry> triggers;

    // The event of that type, made when missing: for listeners added in code.
    UiEvent& on(EventTriggerType type);

    void onPointerDown(PointerEventData&) override { run(EventTriggerType::PointerDown); }
    void onPointerUp(PointerEventData&) override { run(EventTriggerType::PointerUp); }
    void onPointerClick(PointerEventData&) override { run(EventTriggerType::PointerClick); }
    void onBeginDrag(PointerEventData&) override { run(EventTriggerType::BeginDrag); }
    void onDrag(PointerEventData&) override { run(EventTriggerType::Drag); }
    void onEndDrag(PointerEventData&) override { run(EventTriggerType::EndDrag); }

private:
    void run(EventTriggerType type);
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::EventTriggerType, "PointerDown", "PointerUp", "PointerClick",
                   "BeginDrag", "Drag", "EndDrag")
