/*
 * Works out a compact texture for the parts of the screen that chosen overlay batches touch, and
 * the quads that put it back in place. Planning marks coarse screen cells, joins them into
 * rectangles and packs those into the smallest texture it finds, falling back to the full screen
 * where packing gains nothing. Each resulting piece ties a screen rectangle to its place in the
 * texture, and the quads are built from these pieces alone.
 */
#include "engine/render/OverlayLayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantage {

// The runs are indices into the batches. With no screen, or no triangle on it, the layer comes
// back without pieces.
OverlayLayer OverlayLayer::plan(const std::vector<Overlay::Vertex>& vertices,
                                const std::vector<Overlay::Batch>& batches,
                                const std::vector<size_t>& runs, int screenWidth,
                                int screenHeight) {
    OverlayLayer layer;
    if (screenWidth <= 0 || screenHeight <= 0) return layer;
    // Rounded up, so a screen that isn't a whole number of cells still has its last pixels
    // covered.
    const int columns = (screenWidth + kCell - 1) / kCell;
    const int rows = (screenHeight + kCell - 1) / kCell;
    std::vector<uint8_t> touched(size_t(columns) * size_t(rows), 0);
    bool any = false;
    for (size_t i : runs) {
        const Overlay::Batch& b = batches[i];
        for (size_t t = b.first; t + 2 < b.first + b.count; t += 3) {
            Vec2 lo = vertices[t].position, hi = lo;
            for (size_t k = 1; k < 3; ++k) {
                lo = glm::min(lo, vertices[t + k].position);
                hi = glm::max(hi, vertices[t + k].position);
            }
            // Must come before the clamping, which would pull an off-screen triangle onto the
            // border cells.
            if (hi.x < 0 || hi.y < 0 || lo.x > float(screenWidth) || lo.y > float(screenHeight))
                continue;
            // Cells are marked by the triangle's bounding box, so some may be marked that it
            // doesn't enter, but none it covers is missed. A right side exactly on a cell edge
            // also marks the next cell, if there is one.
            const int x0 = std::clamp(int(std::floor(lo.x)) / kCell, 0, columns - 1);
            const int x1 = std::clamp(int(std::ceil(hi.x)) / kCell, 0, columns - 1);
            const int y0 = std::clamp(int(std::floor(lo.y)) / kCell, 0, rows - 1);
            const int y1 = std::clamp(int(std::ceil(hi.y)) / kCell, 0, rows - 1);
            for (int y = y0; y <= y1; ++y)
                std::fill_n(touched.begin() + ptrdiff_t(y * columns + x0), x1 - x0 + 1, 1);
            any = true;
        }
    }
    if (!any) return layer;

    // Runs of touched cells along each row; a run the row above also had, to
    // the cell, grows that rectangle instead of starting one.
    struct Cells {
        int x0, x1, y0, y1;  // cell columns [x0, x1), rows [y0, y1)
    };
    std::vector<Cells> rects;
    std::vector<size_t> open, next;  // rectangles reaching the previous row
    for (int y = 0; y < rows; ++y) {
        next.clear();
        // Open rectangles are listed from left to right, so this index only moves forward as the
        // row is scanned.
        size_t o = 0;
        for (int x = 0; x < columns;) {
            if (!touched[size_t(y * columns + x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < columns && touched[size_t(y * columns + x)])
                ++x;
            while (o < open.size() && rects[open[o]].x0 < start)
                ++o;
            // Both ends must match: a run over columns 2 to 4 grows a rectangle over 2 to 4, while
            // one over 2 to 5 starts anew. Rectangles therefore never overlap.
            if (o < open.size() && rects[open[o]].x0 == start && rects[open[o]].x1 == x) {
                rects[open[o]].y1 = y + 1;
                next.push_back(open[o]);
            } else {
                next.push_back(rects.size());
                rects.push_back({start, x, y, y + 1});
            }
        }
        open.swap(next);
    }

    // Tallest first, each where it stands lowest on the skyline of those
    // placed (in cell columns), trying texture widths from the widest
    // rectangle's to the screen's and keeping the smallest texture.
    std::vector<size_t> order(rects.size());
    // Sorting indices leaves the rectangles themselves where they are.
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ha = rects[a].y1 - rects[a].y0, hb = rects[b].y1 - rects[b].y0;
        if (ha != hb) return ha > hb;
        return rects[a].x1 - rects[a].x0 > rects[b].x1 - rects[b].x0;
    });
    // No narrower texture is tried, so every rectangle has at least one place to go.
    int widest = 0;
    for (const Cells& c : rects)
        widest = std::max(widest, c.x1 - c.x0);
    // The last row of cells may hang over the screen. Were cells 64 pixels, row 1 of a 100-pixel
    // screen would count only 36.
    auto pixelHeight = [&](const Cells& c) {
        return std::min(c.y1 * kCell, screenHeight) - c.y0 * kCell;
    };
    // Places every rectangle in a texture `width` columns wide; its height.
    std::vector<int> skyline;
    // Horizontal places are in cells but skyline heights in pixels. Without an output list it only
    // measures.
    auto pack = [&](int width, std::vector<Piece>* out) {
        skyline.assign(size_t(width), 0);
        int top = 0;
        for (size_t i : order) {
            const Cells& c = rects[i];
            const int w = c.x1 - c.x0;
            int bestX = 0, bestY = INT32_MAX;
            for (int x = 0; x + w <= width; ++x) {
                // A rectangle rests on the highest column under it. On a skyline of 5, 5, 2, 2,
                // one two columns wide goes to column 2 at height 2; among equal heights the
                // leftmost wins.
                const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
                if (y < bestY) {
                    bestY = y;
                    bestX = x;
                }
            }
            std::fill_n(skyline.begin() + bestX, w, bestY + pixelHeight(c));
            top = std::max(top, bestY + pixelHeight(c));
            if (out)
                out->push_back({c.x0 * kCell, c.y0 * kCell,
                                std::min(c.x1 * kCell, screenWidth) - c.x0 * kCell, pixelHeight(c),
                                bestX * kCell, bestY});
        }
        return top;
    };
    // Widths step up but always end on the full screen: from 10 with 30 columns they are 10, 18,
    // 26 and 30.
    int bestColumns = widest;
    int64_t bestArea = INT64_MAX;
    // A few widths (every 8 columns) keep the search short: it runs on every redraw.
    for (int width = widest; width <= columns;
         width = width == columns ? columns + 1 : std::min(columns, width + 8)) {
        const int64_t area = int64_t(width) * pack(width, nullptr);
        // Width in cells times height in pixels is enough to compare by, and a tie keeps the
        // narrower texture.
        if (area < bestArea) {
            bestArea = area;
            bestColumns = width;
        }
    }
    layer.pieces.reserve(rects.size());
    // Packing again at the chosen width repeats the measured layout, this time recording the
    // pieces.
    layer.height = pack(bestColumns, &layer.pieces);
    // The rightmost piece sets the width, which can be less than the columns allowed.
    for (const Piece& p : layer.pieces)
        layer.width = std::max(layer.width, p.atX + p.width);
    if (int64_t(layer.width) * layer.height >= int64_t(screenWidth) * screenHeight ||
        layer.height > screenHeight) {
        // One piece at the origin makes texture and screen positions the same.
        layer.pieces = {Piece{0, 0, screenWidth, screenHeight, 0, 0}};
        layer.width = screenWidth;
        layer.height = screenHeight;
    }
    return layer;
}

// Appends to the list without clearing it, and adds nothing for a texture with no size.
void OverlayLayer::quads(std::vector<Overlay::Vertex>& out, int textureWidth,
                         int textureHeight) const {
    if (textureWidth <= 0 || textureHeight <= 0) return;
    const Vec2 size{float(textureWidth), float(textureHeight)};
    for (const Piece& p : pieces) {
        const Vec2 lo(float(p.x), float(p.y)), hi(float(p.x + p.width), float(p.y + p.height));
        const Vec2 at(float(p.atX), float(p.atY));
        // Positions stay in screen pixels while texture points move to the packed place: a piece
        // at x = 100, 60 wide and packed at 20 in a texture 200 wide reads from 0.1 to 0.4.
        const Vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
        for (const Vec2& c : corners)
            out.push_back({c, (c - lo + at) / size, Color::white()});
    }
}

}  // namespace vantage
