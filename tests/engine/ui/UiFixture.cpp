/*
 * Holds the one log shared by all probes and registers the probe component.
 */
#include "UiFixture.h"

#include "engine/core/Registry.h"

namespace vantage::test {

std::vector<std::string>& PointerProbe::log() {
    static std::vector<std::string> l;
    return l;
}

VANTAGE_REGISTER(PointerProbe, [](auto&) {})

}  // namespace vantage::test
