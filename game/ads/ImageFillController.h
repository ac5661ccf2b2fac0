#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace vantage::game {

// A bar that fills over `fillingTime` and then hands over to an app-open advert.
class ImageFillController : public Component {
    VANTAGE_COMPONENT(ImageFillController)
public:
    Ref<Slider> fillSlider;
    float targetFillValue = 1;
    float fillingTime = 2;
    float initialFillValue = 0;
    float fillSpeed = 0;
    float fillStartTime = 0;
    bool isFilling = false;

    void onEnable() override;
    void update() override;
};

}  // namespace vantage::game
