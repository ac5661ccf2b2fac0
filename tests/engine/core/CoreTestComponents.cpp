/*
 * Holds the shared journal and registers Recorder's fields and operations under the names given as
 * strings.
 */
#include "CoreTestComponents.h"

#include "engine/core/Registry.h"

namespace vantage::test {

// Built on the first call, so it is ready even for callers that run during static initialisation.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

VANTAGE_REGISTER(Recorder, [](auto& t) {
    t.field("label", &Recorder::label);
    t.field("counter", &Recorder::counter);
    t.field("speed", &Recorder::speed);
    t.field("target", &Recorder::target);
    t.field("peer", &Recorder::peer);
    t.field("numbers", &Recorder::numbers);
    t.field("spawns", &Recorder::spawns);
    t.op("Bump", &Recorder::Bump);
    t.op("Add", &Recorder::Add);
    t.op("Fire", &Recorder::Fire);
})

}  // namespace vantage::test
