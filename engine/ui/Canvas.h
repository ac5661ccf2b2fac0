#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {

class Graphic;
class RectTransform;

// Root of an interface drawn over the screen (screen-space overlay). Canvases
// draw in ascending `sortingOrder`, equal orders by their root's order in the
// scene; inside a canvas later siblings draw over earlier ones and children
// over parents. A canvas below another canvas is simply part of it.
//
// The layout places the canvas object at the screen's centre scaled by its
// CanvasScaler, so the world positions of its elements are screen pixels.
class Canvas : public Component {
    VANTAGE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    ~Canvas() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Size in canvas units.
    Vec2 size() const;
    bool isRootCanvas() const;

    // Recomputes every element's placement and the drawing order.
    void updateLayout();
    // A graphic as placed by the last layout, kept so that ray casts need no
    // walk up the hierarchy; a Transform moved since then is noticed by its version.
    struct Placed {
        Ref<Graphic> graphic;
        Rect rect;     // in the element's own space
        Mat4 toWorld;  // the element's space to the screen (world)
        uint64_t version = 0;
        bool flat = false;  // facing the screen: a 2-D test is enough
    };
    // Graphics in drawing order (back to front) as of the last layout, inactive ones included.
    const std::vector<Placed>& graphics() const { return graphics_; }
    // Whether a screen point hits a placed graphic.
    static bool hits(const Placed& placed, Vec2 screen);
    // Root canvases that are active and enabled, back to front.
    static std::vector<Canvas*> activeCanvases();
    static void updateAll();
    // Back-to-front rank among canvases: sorting order, then scene order.
    bool drawsBefore(const Canvas& other) const;

private:
    // An object below the canvas as the layout visits it, depth first.
    struct Node {
        const Transform* transform;
        RectTransform* rect;  // null: the object has no rectangle of its own
        int parent;           // index of the parent's node, -1 for the canvas
        uint32_t firstGraphic;
        uint32_t graphicCount;
    };
    // The subtree's objects and their components, found again only when the
    // world's structure changed, so a frame's layout casts and compares nothing.
    void gather();
    void addNode(const Transform& t, RectTransform* rect, int parent);
    void place(const Node& node, const Rect& rect);
    int rootOrder() const;

    std::vector<Placed> graphics_;
    std::vector<Node> nodes_;
    std::vector<Graphic*> nodeGraphics_;
    std::vector<Rect> nodeRects_;
    uint64_t gathered_ = 0;
};

}  // namespace vantage
