#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace vantage {

class Canvas;
class GameObject;
struct Picture;
struct Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// What one canvas shows this frame, back to front, in screen pixels from the
// bottom-left corner: made without any renderer, drawn by one.
class UiDrawList {
public:
    struct Item {
        enum class Kind { Image, RawImage, Text };
        Kind kind = Kind::Image;
        const GameObject* object = nullptr;
        // Bottom-left, top-left, top-right, bottom-right; rotation and scale applied.
        std::array<Vec2, 4> corners{};
        Rect screenRect;  // bounds of the corners
        Color color;
        // Image.
        std::shared_ptr<const Sprite> sprite;  // null: a plain rectangle of `color`
        ImageType imageType = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 1;  // clamped to 0-1
        bool fillClockwise = true;
        bool preserveAspect = false;
        // Raw image: a picture, or a camera's render target by name.
        std::shared_ptr<const Picture> picture;
        std::string renderTexture;
        Rect uvRect{0, 0, 1, 1};
        // Text: `fontSize` in screen pixels, after best fit and the canvas scale.
        std::string text;
        float fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        FontStyle fontStyle = FontStyle::Normal;
        float lineSpacing = 1;
    };

    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float scaleFactor = 1;
    std::vector<Item> items;

    // An item placed over `rect`'s corners, to be filled in by a graphic.
    Item& add(Item::Kind kind, const GameObject& object, const std::array<Vec2, 4>& corners,
              Color color);

    // Lays out every active canvas and lists what each shows, back to front.
    static std::vector<UiDrawList> collect();
    static UiDrawList build(Canvas& canvas);
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::ImageType, "Simple", "Sliced", "Tiled", "Filled")
VANTAGE_ENUM_NAMES(vantage::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180",
                   "Radial360")
VANTAGE_ENUM_NAMES(vantage::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                   "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
VANTAGE_ENUM_NAMES(vantage::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
