#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage {

class Camera;
class Canvas;

// Rectangle of an interface element, placed by anchors in its parent's
// rectangle. Units are canvas units (reference pixels); an overlay canvas
// scales them to screen pixels, so world positions under it are screen pixels
// from the bottom-left corner.
//
// The element's Transform carries its local position, rotation and scale:
// the layout writes the local position from `anchoredPosition`, and a local
// position moved by someone else (a tween) is read back into
// `anchoredPosition`. Rotation and scale are left to the Transform.
class RectTransform : public Component {
    VANTAGE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Size from the parent's size and the anchors; computed on demand.
    Vec2 size() const;
    // The rectangle in the element's own space (origin at the pivot).
    Rect rect() const;
    // The same, given the parent's rectangle (what rect() would look up).
    Rect rectIn(const Rect& parent) const;
    Rect parentRect() const;

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> screenCorners() const;
    // Axis-aligned bounds of the corners, and their centre.
    Rect screenRect() const;
    Vec2 screenCenter() const;
    // Screen point into the element's own space; false when the element is
    // turned edge-on. `camera` is for screen-space cameras; overlay uses null.
    bool screenPointToLocal(Vec2 screen, Vec2& local, const Camera* camera = nullptr) const;
    bool containsScreenPoint(Vec2 screen, const Camera* camera = nullptr) const;

    void setSizeWithCurrentAnchors(Vec2 size);
    // The canvas this element is drawn by; null outside any canvas.
    Canvas* canvas() const;

    // Layout side: writes the Transform from the anchors within `parent`.
    void applyLayout(const Rect& parent);
    // Canvas side: the canvas drives its own rectangle.
    void setDrivenSize(const Vec2* size) {
        driven_ = size != nullptr;
        if (size) drivenSize_ = *size;
    }

private:
    Vec2 localPositionFor(const Rect& parent) const;

    bool driven_ = false;
    Vec2 drivenSize_{0.0f};
    bool synced_ = false;
    Vec2 lastAnchored_{0.0f};
    Vec3 lastLocal_{0.0f};
};

}  // namespace vantage
