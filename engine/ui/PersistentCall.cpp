/*
 * Resolves a bound call by name each time it is invoked: target first, then component, then
 * operation. Each failed lookup on that path is logged and ends the call.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace vantage {

void PersistentCall::invoke(const OpArg& eventValue) const {
    GameObject* object = target.get();
    if (!object) {
        Log::error("interface call '", operation, "': its target object is gone");
        return;
    }
    // An argument set in the scene wins over the event's value.
    const OpArg& arg = argument.empty() ? eventValue : argument;
    if (component.empty()) {
        object->sendMessage(operation, arg);
        return;
    }
    Component* c = object->getComponent(component);
    if (!c) {
        Log::error("interface call '", operation, "': '", object->name(), "' has no ", component);
        return;
    }
    if (!c->call(operation, arg))
        Log::error("interface call: ", component, " has no operation '", operation, "'");
}

}  // namespace vantage
