/*
 * Turns active canvases into lists of items to draw. collect updates a canvas's layout before
 * build asks its graphics to draw, since they read their placement from it; each graphic then
 * calls add and fills in the rest of the item.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace vantage {

UiDrawList::Item& UiDrawList::add(Item::Kind kind, const GameObject& object,
                                  const std::array<Vec2, 4>& corners, Color color) {
    // The reference returned holds only until the next add, which may reallocate the vector.
    Item& item = items.emplace_back();
    item.kind = kind;
    item.object = &object;
    item.corners = corners;
    // Bounds come from all four corners because rotation can make any of them the lowest or
    // leftmost.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    item.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    item.color = color;
    return item;
}

UiDrawList UiDrawList::build(Canvas& canvas) {
    UiDrawList list;
    list.canvas = &canvas;
    list.sortingOrder = canvas.sortingOrder;
    list.scaleFactor = canvas.scaleFactor();
    for (const auto& placed : canvas.graphics())
        if (const Graphic* g = placed.graphic.get(); g && g->isActiveAndEnabled()) g->draw(list);
    return list;
}

std::vector<UiDrawList> UiDrawList::collect() {
    std::vector<UiDrawList> out;
    for (Canvas* c : Canvas::activeCanvases()) {
        c->updateLayout();
        out.push_back(build(*c));
    }
    return out;
}

}  // namespace vantage
