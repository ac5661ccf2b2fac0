// expect: VANTAGE_COMPONENT\(First\) must name the class it stands in
#include "engine/core/Registry.h"

class First : public vantage::Component {
    VANTAGE_COMPONENT(First)
};

class Second : public vantage::Component {
    VANTAGE_COMPONENT(First)
};
