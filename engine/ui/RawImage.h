#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace vantage {

// A whole picture, or what a camera renders into the target named
// `renderTexture`, shown through `uvRect` (0-1 of the picture).
class RawImage : public Graphic {
    VANTAGE_COMPONENT(RawImage)
public:
    std::shared_ptr<Picture> texture;
    std::string renderTexture;
    Rect uvRect{0, 0, 1, 1};

    void draw(UiDrawList& list) const override;
};

}  // namespace vantage
