/*
 * Stores both kinds of listener in one list under rising ids and calls them after the calls bound
 * in data.
 */
#include "engine/ui/UiEvent.h"

namespace vantage {

UiEvent::Id UiEvent::addListener(std::function<void()> fn) {
    // The wrapper drops the value, so both overloads share one stored signature.
    listeners_.push_back({next_, [fn = std::move(fn)](const OpArg&) { fn(); }});
    return next_++;
}

UiEvent::Id UiEvent::addListener(std::function<void(float)> fn) {
    listeners_.push_back({next_, [fn = std::move(fn)](const OpArg& v) { fn(v.asFloat()); }});
    return next_++;
}

void UiEvent::removeListener(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UiEvent::invoke(const OpArg& value) const {
    // Copies: a call may change this event or destroy its owner.
    const auto bound = calls;
    // A listener removed during this round still runs in it.
    const auto listeners = listeners_;
    for (const auto& c : bound)
        c.invoke(value);
    for (const auto& l : listeners)
        l.fn(value);
}

}  // namespace vantage
