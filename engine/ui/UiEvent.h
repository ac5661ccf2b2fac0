#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/PersistentCall.h"

namespace vantage {

// An interface event (a click, a value change): the calls bound in scene data,
// then the listeners added at run time, in the order they were added.
class UiEvent {
public:
    std::vector<PersistentCall> calls;

    using Id = uint64_t;
    Id addListener(std::function<void()> fn);
    Id addListener(std::function<void(float)> fn);
    void removeListener(Id id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(const OpArg& value = {}) const;

private:
    struct Listener {
        Id id;
        std::function<void(const OpArg&)> fn;
    };
    std::vector<Listener> listeners_;
    Id next_ = 1;
};

// In data an event is its list of calls: [{"target", "component", "operation", "argument"}].
template <>
struct FieldCodec<UiEvent> {
    static const char* kind() { return "event"; }
    static void read(UiEvent& out, const Json& v, FieldReader& r) {
        FieldCodec<std::vector<PersistentCall>>::read(out.calls, v, r);
    }
};

}  // namespace vantage
