#pragma once
#include <memory>
#include <string>

#include "engine/core/LoadError.h"
#include "engine/core/Math.h"

namespace vantage {

// A picture for image elements: a rectangle of an image file, with borders
// for nine-slice drawing. A sprite without a texture draws as a plain
// rectangle of the element's colour; `shape` names a shape the renderer draws
// itself ("roundedRect", "circle"...), so the interface needs no artwork files.
struct Sprite {
    std::string name;
    std::string texture;     // full path of the image file; empty for none
    Rect rect;               // pixels of the texture
    Vec4 border{0.0f};       // left, bottom, right, top in pixels
    std::string shape;       // drawn by the renderer when there is no texture
    float cornerRadius = 0;  // pixels, for rounded shapes

    Vec2 size() const { return {rect.width, rect.height}; }

    // From assets/sprites/<name>.json ({"texture", "rect", "border", "shape",
    // "size", "cornerRadius"}) or assets/sprites/<name>.png; null when neither
    // exists, a LoadError when the description or the picture is bad.
    static LoadResult<std::shared_ptr<Sprite>> load(const std::string& name);
};

}  // namespace vantage
