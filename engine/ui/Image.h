#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

// A sprite (or a plain rectangle) tinted by `color`. Filled images show
// `fillAmount` of themselves: Horizontal from the left (origin 0) or right (1),
// Vertical from the bottom (0) or top (1), Radial360 from the bottom (0),
// right (1), top (2) or left (3), turning clockwise or not.
class Image : public Graphic {
    VANTAGE_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Clamped to 0-1.
    void setFillAmount(float amount);
    // Sizes the element to the sprite's pixels.
    void setNativeSize();
    void draw(UiDrawList& list) const override;
};

}  // namespace vantage
