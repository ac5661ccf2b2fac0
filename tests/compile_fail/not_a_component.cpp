// expect: VANTAGE_REGISTER\(Plain\): Plain does not derive from vantage::Component
#include "engine/core/Registry.h"

struct Plain {
    int n = 0;
};

VANTAGE_REGISTER(Plain, [](auto&) {})
