// expect: describe must be callable as describe\(t\)
#include "engine/core/Registry.h"

class Idle : public vantage::Component {
    VANTAGE_COMPONENT(Idle)
};

VANTAGE_REGISTER(Idle, 42)
