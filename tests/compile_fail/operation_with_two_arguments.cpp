// expect: an operation is a non-const member function of the registered type itself
#include "engine/core/Registry.h"

class Mover : public vantage::Component {
    VANTAGE_COMPONENT(Mover)
public:
    void Move(float, float) {}
};

VANTAGE_REGISTER(Mover, [](auto& t) { t.op("Move", &Mover::Move); })
