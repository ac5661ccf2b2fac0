// expect: the class body of Derived needs VANTAGE_COMPONENT\(Derived\)
#include "engine/core/Registry.h"

class Base : public vantage::Component {
    VANTAGE_COMPONENT(Base)
};

class Derived : public Base {};

VANTAGE_REGISTER(Derived, [](auto&) {})
