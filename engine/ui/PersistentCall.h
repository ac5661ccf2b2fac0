#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace vantage {

// A call bound in scene data: the named operation `operation` of the
// component `component` (by type name) on `target`. Without a component
// type the operation is sent to every component of the target that has it.
// Without an argument the call gets the event's own value (a slider's value).
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    OpArg argument;

    // Runs the call; a missing target, component or operation is a log line.
    void invoke(const OpArg& eventValue) const;

    static void describe(FieldList<PersistentCall>& l) {
        l.field("target", &PersistentCall::target);
        l.field("component", &PersistentCall::component);
        l.field("operation", &PersistentCall::operation);
        l.field("argument", &PersistentCall::argument);
    }
};

}  // namespace vantage
