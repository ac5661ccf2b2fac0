#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace vantage {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Scales a canvas from its reference resolution to the screen. Defaults are
// the game's: 1920 x 1080, matched on width (0) to height (1).
class CanvasScaler : public Component {
    VANTAGE_COMPONENT(CanvasScaler)
public:
    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // for ConstantPixelSize
    Vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit for a screen of `screen` pixels.
    float scaleFor(Vec2 screen) const;
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::UiScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
VANTAGE_ENUM_NAMES(vantage::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
