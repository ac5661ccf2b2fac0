/*
 * Runs and grows the list of bound events; entries sharing a type run in list order.
 */
#include "engine/ui/EventTrigger.h"

namespace vantage {

UiEvent& EventTrigger::on(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback;
    // The returned reference holds only until `triggers` grows again.
    triggers.push_back({type, {}});
    return triggers.back().callback;
}

void EventTrigger::run(EventTriggerType type) {
    // By index: a call may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // Run a copy: an added entry may reallocate the vector under the running event.
            const UiEvent event = triggers[i].callback;
            event.invoke();
        }
}

VANTAGE_REGISTER(EventTrigger, [](auto& t) { t.field("triggers", &EventTrigger::triggers); })

}  // namespace vantage
