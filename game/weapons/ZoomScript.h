#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The scope's magnification slider. For now only the step the look camera
// reads; the slider itself joins it here.
class ZoomScript : public Component {
    VANTAGE_COMPONENT(ZoomScript)
public:
    static Ref<ZoomScript> myScript;

    int ZoomValue = 0;

    void awake() override;
    void onDestroy() override;
};

}  // namespace vantage::game
