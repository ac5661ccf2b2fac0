/*
 * Turns the interface's images into one list of triangles, split into batches wherever the texture
 * changes, with drawing order kept. An image is cut by its fill, its nine-slice borders or its
 * texture's own hints, and the pieces come down to quads and fan triangles, or to a coloured mesh
 * written straight out. A batch has to be opened before a piece is measured or emitted, since both
 * steps work on the last batch. The cut and piece lists are scratch space that the next textured
 * quad may overwrite.
 */
#include "engine/render/Overlay.h"

#include <algorithm>
#include <cmath>

namespace vantage {
namespace {

constexpr float kTau = 6.28318530717959f;

// Where a ray from `from` (inside the unit square) in direction `angle` leaves it.
Vec2 squareExit(Vec2 from, float angle) {
    // The nearest side met along the ray wins: from (0.5, 0.5) at angle 0 only the right side
    // counts, t is 0.5 and the exit is (1, 0.5).
    const Vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // The threshold drops directions that are parallel to a side but for rounding. From (0, 0) at
    // a quarter turn the cosine comes out as a tiny nonzero number; if it were negative, the left
    // side would give t = 0 and the exit would fall back on the pivot.
    if (d.x > 1e-7f) t = std::min(t, (1 - from.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - from.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -from.y / d.y);
    return glm::clamp(from + d * t, Vec2(0), Vec2(1));
}

constexpr float kQuarter = kTau / 4;

}  // namespace

// Vertices and batches must go together, because batches index into the vertex list.
void Overlay::clear() {
    vertices_.clear();
    batches_.clear();
    openings_.clear();
    images_ = 0;
}

// Compares with the last batch alone, so textures A, B, A give three batches and later images
// still cover earlier ones. A null texture forms batches of its own. The reference holds only
// until another batch is added.
Overlay::Batch& Overlay::batchFor(const std::shared_ptr<Texture>& texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    return batches_.back();
}

// Needs the image's batch to be the last one. Position and texture point are given apart, so a
// piece can sit in one place and show another part of the texture.
void Overlay::emit(const OverlayImage& image, Vec2 local, Vec2 uvLocal) {
    const Vec2 position = image.origin + image.axisX * local.x + image.axisY * local.y;
    Vec2 uv(image.uv.x + image.uv.width * uvLocal.x, image.uv.y + image.uv.height * uvLocal.y);
    // Image pixels are stored top row first, render targets bottom row first.
    if (!image.texture || !image.texture->renderTarget) uv.y = 1.0f - uv.y;
    // Growing only the last batch keeps each batch's vertices in one unbroken stretch from its
    // first.
    vertices_.push_back({position, uv, image.color});
    ++batches_.back().count;
}

// Only ever clears the flag, so one shrunken piece settles it for the whole batch. With the
// margin, 100 texels across 105 pixels already count as shrunken, as 105 * 0.9 is 94.5.
void Overlay::scale(const OverlayImage& image, Vec2 local, Vec2 uvLocal) {
    Batch& b = batches_.back();
    if (!image.texture || !b.magnified) return;
    const float pixelsX = glm::length(image.axisX) * local.x;
    const float pixelsY = glm::length(image.axisY) * local.y;
    const float texelsX = float(image.texture->width) * std::abs(image.uv.width) * uvLocal.x;
    const float texelsY = float(image.texture->height) * std::abs(image.uv.height) * uvLocal.y;
    // A margin, so the driver's rounded level of detail stays on the magnified side.
    constexpr float kMargin = 0.9f;
    // A side of no length in pixels is passed over, as it shows nothing.
    if ((pixelsX > 0 && texelsX > pixelsX * kMargin) ||
        (pixelsY > 0 && texelsY > pixelsY * kMargin))
        b.magnified = false;
}

// Each corner serves as both position and texture point, so the texture is cropped, not squeezed.
// The ratio of texels to pixels is then that of the whole image, which is why the full extent is
// measured.
void Overlay::triangle(const OverlayImage& image, Vec2 a, Vec2 b, Vec2 c) {
    batchFor(image.texture);
    scale(image, Vec2(1), Vec2(1));
    emit(image, a, a);
    emit(image, b, b);
    emit(image, c, c);
}

void Overlay::quad(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
    if (!cellQuads(image, lo, hi, uvLo, uvHi)) wholeQuad(image, lo, hi, uvLo, uvHi);
}

// Every false return comes before anything is emitted, so the caller can still draw the quad
// whole.
bool Overlay::cellQuads(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
    if (!image.texture || image.texture->cells.empty() || image.texture->renderTarget) return false;
    const Texture& t = *image.texture;
    // Texels (rows from the top) at the quad's sides.
    const auto texelX = [&](float u) { return (image.uv.x + image.uv.width * u) * float(t.width); };
    // Turned over because v runs up while cell rows run down: with the whole texture shown, v = 0
    // gives the full height and v = 1 gives 0. The first side is therefore usually the larger, and
    // the cuts must work in both directions.
    const auto texelY = [&](float v) {
        return (1.0f - (image.uv.y + image.uv.height * v)) * float(t.height);
    };
    const float x0 = texelX(uvLo.x), x1 = texelX(uvHi.x), y0 = texelY(uvLo.y), y1 = texelY(uvHi.y);
    // Shown smaller than half its size, mipmaps further down than the cells'
    // guard would be read.
    const float wide = std::abs(hi.x - lo.x) * glm::length(image.axisX);
    const float tall = std::abs(hi.y - lo.y) * glm::length(image.axisY);
    if (std::abs(x1 - x0) > 2 * wide || std::abs(y1 - y0) > 2 * tall) return false;
    // The cuts divide by these spans.
    if (std::abs(x1 - x0) < 1e-6f || std::abs(y1 - y0) < 1e-6f) return false;
    // A small one saves less than the draws its pieces add.
    constexpr float kWorthPixels = 128.0f * 128.0f;
    if (wide * tall < kWorthPixels) return false;
    // Where the quad crosses cell edges, as fractions 0-1 across it.
    const auto cuts = [](float a, float b, std::vector<float>& out) {
        out.assign({0.0f, 1.0f});
        const float k = float(Texture::kCell);
        // Starts at the first cell edge strictly past the lower end, so an edge lying on the
        // quad's own side adds no empty strip. From 0 to 2.5 cells the cuts are 0, 0.4, 0.8 and 1.
        for (float e = std::floor(std::min(a, b) / k + 1) * k; e < std::max(a, b); e += k)
            out.push_back((e - a) / (b - a));
        // The two ends were put in first, and a side running backwards yields its cuts in falling
        // order.
        std::sort(out.begin(), out.end());
    };
    cuts(x0, x1, cutsX_);
    cuts(y0, y1, cutsY_);
    pieces_.clear();
    bool saves = false;
    for (size_t j = 0; j + 1 < cutsY_.size(); ++j) {
        // The cell is looked up at the strip's middle, since its ends lie on cell edges, where
        // rounding could pick either neighbour.
        const float tm = (cutsY_[j] + cutsY_[j + 1]) * 0.5f;
        const int row =
            std::clamp(int((y0 + (y1 - y0) * tm) / float(Texture::kCell)), 0, t.cellRows - 1);
        for (size_t i = 0; i + 1 < cutsX_.size(); ++i) {
            const float sm = (cutsX_[i] + cutsX_[i + 1]) * 0.5f;
            const int column = std::clamp(int((x0 + (x1 - x0) * sm) / float(Texture::kCell)), 0,
                                          t.cellColumns - 1);
            // Kinds and colours share this index, row by row from the top.
            const size_t cell = size_t(row) * size_t(t.cellColumns) + size_t(column);
            const Texture::Cell kind = t.cells[cell];
            const Color c = t.cellColors[cell];
            const Color color(image.color.r * c.r, image.color.g * c.g, image.color.b * c.b,
                              image.color.a * c.a);
            // If every cell is mixed, cutting would only add vertices, and the quad is left to be
            // drawn whole.
            saves = saves || kind != Texture::Cell::Mixed;
            // Runs of alike cells along a row go as one quad.
            if (!pieces_.empty() && i > 0 && pieces_.back().kind == kind &&
                (kind != Texture::Cell::Plain || pieces_.back().color == color))
                pieces_.back().s1 = cutsX_[i + 1];
            else
                pieces_.push_back(
                    {cutsX_[i], cutsX_[i + 1], cutsY_[j], cutsY_[j + 1], kind, color});
        }
    }
    if (!saves) return false;
    // The quad's own sides exactly, so it meets its neighbours without a seam.
    const auto at = [](Vec2 from, Vec2 to, float s, float t) {
        return Vec2(s >= 1 ? to.x : from.x + (to.x - from.x) * s,
                    t >= 1 ? to.y : from.y + (to.y - from.y) * t);
    };
    // The same fractions cut the position and the texture range, so each piece shows what the
    // uncut quad would show there.
    const auto place = [&](const Piece& p, Vec2& a, Vec2& b, Vec2& ua, Vec2& ub) {
        a = at(lo, hi, p.s0, p.t0);
        b = at(lo, hi, p.s1, p.t1);
        ua = at(uvLo, uvHi, p.s0, p.t0);
        ub = at(uvLo, uvHi, p.s1, p.t1);
    };
    Vec2 a, b, ua, ub;
    // Textured pieces go first and plain ones after, so the quad adds at most two batches instead
    // of switching at every change of kind. The pieces don't overlap, so their order can't be
    // seen. They go to wholeQuad because quad would cut again and overwrite the list being walked.
    for (const Piece& p : pieces_)
        if (p.kind == Texture::Cell::Mixed) {
            place(p, a, b, ua, ub);
            wholeQuad(image, a, b, ua, ub);
        }
    OverlayImage plain = image;
    plain.texture = nullptr;
    // Pieces that are neither mixed nor plain are emitted by neither loop, which is how clear
    // cells drop out.
    for (const Piece& p : pieces_)
        if (p.kind == Texture::Cell::Plain && p.color.a > 0) {
            place(p, a, b, ua, ub);
            plain.color = p.color;
            wholeQuad(plain, a, b, ua, ub);
        }
    // True even when every piece was clear; otherwise the caller would draw the whole quad after
    // all.
    return true;
}

// Extents are taken as absolute values, so a quad or texture range given backwards is measured
// alike.
void Overlay::wholeQuad(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
    batchFor(image.texture);
    scale(image, glm::abs(hi - lo), glm::abs(uvHi - uvLo));
    const Vec2 p[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const Vec2 t[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        emit(image, p[i], t[i]);
}

// The sweep may be negative for clockwise but must not be zero, as the cuts divide by it; add
// returns early on an empty fill.
void Overlay::radial(const OverlayImage& image, Vec2 pivot, float start, float sweep) {
    // Cut where the sweep passes a corner, so each fan triangle ends on one edge.
    std::vector<float> cuts = {0.0f, 1.0f};
    // From the centre, starting straight down and sweeping a quarter turn anticlockwise, the
    // bottom-right corner lies at t = 0.5, which gives two triangles meeting in that corner.
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec2 d = corner - pivot;
        // A pivot that is itself a corner has no direction to it.
        if (glm::length(d) < 1e-6f) continue;
        const float base = std::atan2(d.y, d.x);
        // atan2 answers within half a turn of zero, while the sweep can start and end well outside
        // that, so the same corner is tried at whole turns either side.
        for (int turn = -2; turn <= 2; ++turn) {
            const float t = (base + float(turn) * kTau - start) / sweep;
            if (t > 0 && t < 1) cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i + 1] - cuts[i] < 1e-6f) continue;
        // Neighbouring triangles compute their shared point from the same cut, so they meet
        // exactly.
        const Vec2 a = squareExit(pivot, start + sweep * cuts[i]);
        const Vec2 b = squareExit(pivot, start + sweep * cuts[i + 1]);
        triangle(image, pivot, a, b);
    }
}

void Overlay::sliced(const OverlayImage& image) {
    const int tw = image.texture ? image.texture->width : 1;
    const int th = image.texture ? image.texture->height : 1;
    const float width = glm::length(image.axisX), height = glm::length(image.axisY);
    // The borders are divided by these lengths.
    if (width <= 0 || height <= 0) return;
    // Border sizes as fractions of the image, shrunk together when they overlap.
    float l = image.border.x * image.borderScale / width,
          r = image.border.z * image.borderScale / width;
    float b = image.border.y * image.borderScale / height,
          t = image.border.w * image.borderScale / height;
    // Left 0.6 and right 0.9 become 0.4 and 0.6: the proportion is kept and the middle column
    // closes to nothing.
    if (l + r > 1) {
        const float k = 1 / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > 1) {
        const float k = 1 / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {0, l, 1 - r, 1}, ys[4] = {0, b, 1 - t, 1};
    // Texture cuts come from the unshrunk borders, so borders squeezed on screen still show their
    // whole part of the texture.
    const float us[4] = {0, image.border.x / float(tw), 1 - image.border.z / float(tw), 1};
    const float vs[4] = {0, image.border.y / float(th), 1 - image.border.w / float(th), 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            quad(image, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                 {us[i + 1], vs[j + 1]});
}

// The caller must have checked that there is a texture. A tilted or translucent image is not
// noted, because an opening promises upright bounds that hide what is under them.
void Overlay::noteOpening(const OverlayImage& image) {
    const Texture& t = *image.texture;
    if (t.openRadius <= 0 || image.color.a < 1 || image.axisX.y != 0 || image.axisY.x != 0) return;
    const Vec2 a = image.origin, b = image.origin + image.axisX + image.axisY;
    // The radius goes from texels to pixels on each axis separately: a radius of 30 in a picture
    // 100 wide, drawn 200 pixels wide, gives 60.
    const Vec2 radii(std::abs(image.axisX.x) * t.openRadius / float(t.pictureWidth()),
                     std::abs(image.axisY.y) * t.openRadius / float(t.height));
    // Negative axes put the origin at another corner, so the bounds are sorted.
    openings_.push_back({glm::min(a, b), glm::max(a, b), (a + b) * 0.5f, radii});
}

void Overlay::withMargins(const OverlayImage& image) {
    const Texture& t = *image.texture;
    // A margin of 10 in a picture 100 wide makes each side 0.1 of the image, and the entire
    // texture fills the 0.8 between them.
    const float side = float(t.margin) / float(t.pictureWidth());
    // The sides share the image's corners, so the three meet without a seam.
    OverlayImage plain = image;
    plain.texture = nullptr;
    plain.color = Color(image.color.r * t.marginColor.r, image.color.g * t.marginColor.g,
                        image.color.b * t.marginColor.b, image.color.a * t.marginColor.a);
    quad(plain, {0, 0}, {side, 1}, {0, 0}, {1, 1});
    quad(image, {side, 0}, {1 - side, 1}, {0, 0}, {1, 1});
    quad(plain, {1 - side, 0}, {1, 1}, {0, 0}, {1, 1});
}

void Overlay::gridded(const OverlayImage& image) {
    const Texture& t = *image.texture;
    const int n = t.grid;
    const auto color = [&](int i, int j) {  // j from the bottom
        // Colour rows are stored from the top, n + 1 to a row: with n = 4 the bottom-left corner
        // reads entry 4 * 5 + 0 = 20.
        const Color& c = t.gridColors[size_t(n - j) * size_t(n + 1) + size_t(i)];
        return Color(image.color.r * c.r, image.color.g * c.g, image.color.b * c.b,
                     image.color.a * c.a);
    };
    const auto at = [&](int i, int j) {
        const float x = i == n ? 1.0f : float(i) / float(n),
                    y = j == n ? 1.0f : float(j) / float(n);
        return image.origin + image.axisX * x + image.axisY * y;
    };
    // One untextured batch takes the whole mesh. The vertices skip emit because each has its own
    // colour, so the batch's count is raised by hand below.
    batchFor(nullptr);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const Color c[4] = {color(i, j), color(i + 1, j), color(i + 1, j + 1), color(i, j + 1)};
            // Nothing shows where all four corners are clear.
            if (c[0].a <= 0 && c[1].a <= 0 && c[2].a <= 0 && c[3].a <= 0) continue;
            const Vec2 p[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                vertices_.push_back({p[k], Vec2(0), c[k]});
                ++batches_.back().count;
            }
        }
}

// Images that end up drawing nothing are counted too. Borders take precedence over the texture's
// hints, and a grid over margins; both hints need the whole texture shown, as they describe all of
// it.
void Overlay::add(const OverlayImage& image) {
    ++images_;
    if (image.color.a <= 0) return;
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fill) {
        case OverlayFill::None:
            if (image.border != Vec4(0.0f)) {
                sliced(image);
                return;
            }
            // Noting an opening doesn't replace drawing, so the image goes on to one of the paths
            // below.
            if (image.texture && image.uv == Rect{0, 0, 1, 1}) noteOpening(image);
            // Big enough that its mesh costs less than sampling it.
            if (image.texture && image.texture->grid > 0 && !image.texture->renderTarget &&
                image.uv == Rect{0, 0, 1, 1} &&
                glm::length(image.axisX) * glm::length(image.axisY) >= 128.0f * 128.0f) {
                gridded(image);
                return;
            }
            if (image.texture && image.texture->margin > 0 && image.uv == Rect{0, 0, 1, 1})
                withMargins(image);
            else
                quad(image, {0, 0}, {1, 1}, {0, 0}, {1, 1});
            return;
        case OverlayFill::Horizontal: {
            if (amount <= 0) return;
            // Passing the same range for position and texture uncovers the picture instead of
            // squeezing it: a quarter filled from the right draws x from 0.75 to 1.
            const Vec2 lo = image.fillOrigin == 1 ? Vec2(1 - amount, 0) : Vec2(0, 0);
            const Vec2 hi = image.fillOrigin == 1 ? Vec2(1, 1) : Vec2(amount, 1);
            quad(image, lo, hi, lo, hi);
            return;
        }
        case OverlayFill::Vertical: {
            if (amount <= 0) return;
            const Vec2 lo = image.fillOrigin == 1 ? Vec2(0, 1 - amount) : Vec2(0, 0);
            const Vec2 hi = image.fillOrigin == 1 ? Vec2(1, 1) : Vec2(1, amount);
            quad(image, lo, hi, lo, hi);
            return;
        }
        case OverlayFill::Radial90:
        case OverlayFill::Radial180:
        case OverlayFill::Radial360: {
            if (amount <= 0) return;
            const int origin = std::clamp(image.fillOrigin, 0, 3);
            // Angles grow anticlockwise, as y points up.
            const float direction = image.fillClockwise ? -1.0f : 1.0f;
            Vec2 pivot(0.5f);
            float start = 0, range = kTau;
            if (image.fill == OverlayFill::Radial90) {
                static constexpr Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                pivot = kCorner[origin];
                range = kQuarter;
                // The bottom-left corner sees the image between 0 and a quarter turn. Clockwise
                // starts at the quarter and sweeps down to 0, anticlockwise starts at 0 and sweeps
                // up; each later origin turns this back by a quarter.
                start = kQuarter * float(1 - origin) - (image.fillClockwise ? 0 : kQuarter);
            } else if (image.fill == OverlayFill::Radial180) {
                static constexpr Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                pivot = kEdge[origin];
                range = kTau / 2;
                // The bottom edge sees the half turn above it: clockwise starts pointing left,
                // anticlockwise pointing right.
                start = kQuarter * float(2 - origin) - (image.fillClockwise ? 0 : kTau / 2);
            } else {
                // Origin 0 gives minus a quarter turn, straight down, and each step adds a
                // quarter. Direction doesn't move the start, as the range is the full circle.
                start = kQuarter * float(origin - 1);
            }
            radial(image, pivot, start, direction * amount * range);
            return;
        }
    }
}

}  // namespace vantage
