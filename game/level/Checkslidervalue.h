#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Slider;
}

namespace vantage::game {

// Binds a sensitivity slider (range 0-10) to the stored look sensitivity and
// keeps the in-memory index the look camera reads.
class Checkslidervalue : public Component {
    VANTAGE_COMPONENT(Checkslidervalue)
public:
    static int Sensitivityvalue;

    Ref<Slider> _Slidervalue;

    void awake() override;
    void onEnable() override;
    void CheckSlidervaluefunc();
};

}  // namespace vantage::game
