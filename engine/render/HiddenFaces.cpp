#include "engine/render/HiddenFaces.h"

#include <algorithm>
#include <cmath>

namespace vantage {
namespace {

// A gap this narrow between two boxes is taken as none.
constexpr float kTouch = 1e-3f;
// Pieces of one face reach this far into their neighbours (and into what
// hides them), never past their face: coplanar edges that do not share their
// vertices could otherwise leave a crack of pixels.
constexpr float kOverlap = 0.01f;
// A cut is made when it takes at least this much surface, in square metres,
// off the face for each piece it adds.
constexpr float kAreaPerPiece = 6.0f;
// Pieces thinner than this are gaps, not pieces.
constexpr float kSliver = 1e-5f;

struct Span2 {
    Vec2 lo, hi;
    float area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
};

bool meets(const Span2& a, const Span2& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

void keep(std::vector<Span2>& out, Vec2 lo, Vec2 hi) {
    if (hi.x - lo.x > kSliver && hi.y - lo.y > kSliver) out.push_back({lo, hi});
}

// `r` less `hole`, in up to four rectangles: below, above, left, right.
void subtract(const Span2& r, const Span2& hole, std::vector<Span2>& out) {
    if (!meets(r, hole)) {
        out.push_back(r);
        return;
    }
    const Vec2 lo = glm::max(r.lo, hole.lo), hi = glm::min(r.hi, hole.hi);
    keep(out, r.lo, {r.hi.x, lo.y});
    keep(out, {r.lo.x, hi.y}, r.hi);
    keep(out, {r.lo.x, lo.y}, {lo.x, hi.y});
    keep(out, {hi.x, lo.y}, {r.hi.x, hi.y});
}

float totalArea(const std::vector<Span2>& rects) {
    float sum = 0;
    for (const Span2& r : rects)
        sum += r.area();
    return sum;
}

}  // namespace

void visiblePieces(const AxisBox& box, const std::vector<const AxisBox*>& others,
                   std::vector<FacePiece>& out) {
    std::vector<Span2> holes, pieces, trial;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const Span2 face{{box.lo[u], box.lo[v]}, {box.hi[u], box.hi[v]}};
        if (face.area() <= 0) continue;
        for (const float sign : {-1.0f, 1.0f}) {
            const float plane = sign > 0 ? box.hi[axis] : box.lo[axis];
            holes.clear();
            for (const AxisBox* o : others) {
                if (o == &box) continue;
                // Hidden where the other box holds the space just outside the face.
                const bool holds =
                    sign > 0 ? o->lo[axis] <= plane + kTouch && o->hi[axis] > plane + kTouch
                             : o->hi[axis] >= plane - kTouch && o->lo[axis] < plane - kTouch;
                if (!holds) continue;
                const Span2 hole{{o->lo[u], o->lo[v]}, {o->hi[u], o->hi[v]}};
                if (!meets(face, hole)) continue;
                holes.push_back({glm::max(face.lo, hole.lo), glm::min(face.hi, hole.hi)});
            }
            std::sort(holes.begin(), holes.end(),
                      [](const Span2& a, const Span2& b) { return a.area() > b.area(); });
            pieces.assign(1, face);
            for (const Span2& hole : holes) {
                trial.clear();
                for (const Span2& p : pieces)
                    subtract(p, hole, trial);
                const float saved = totalArea(pieces) - totalArea(trial);
                const float added = float(trial.size()) - float(pieces.size());
                if (saved > 0 && (added <= 0 || saved >= kAreaPerPiece * added)) pieces.swap(trial);
                if (pieces.empty()) break;
            }
            for (const Span2& p : pieces)
                out.push_back({axis, sign, plane, glm::max(face.lo, p.lo - kOverlap),
                               glm::min(face.hi, p.hi + kOverlap)});
        }
    }
}

bool axisBoxOf(const Mat4& model, AxisBox& out) {
    Vec3 half(0.0f);
    bool used[3] = {false, false, false};
    for (int c = 0; c < 3; ++c) {
        const Vec3 column(model[c]);
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(column[i]) > std::abs(column[k])) k = i;
        const float length = std::abs(column[k]);
        if (length <= 0 || used[k]) return false;
        for (int i = 0; i < 3; ++i)
            if (i != k && std::abs(column[i]) > length * 1e-5f) return false;
        used[k] = true;
        half[k] = length * 0.5f;
    }
    const Vec3 centre(model[3]);
    out.lo = centre - half;
    out.hi = centre + half;
    return true;
}

Mat4 quadModel(const FacePiece& piece) {
    const int a = piece.axis, b = (a + 1) % 3, c = (a + 2) % 3;
    Vec3 centre(0.0f), along(0.0f), across(0.0f), back(0.0f);
    centre[a] = piece.plane;
    centre[b] = (piece.lo.x + piece.hi.x) * 0.5f;
    centre[c] = (piece.lo.y + piece.hi.y) * 0.5f;
    along[b] = piece.hi.x - piece.lo.x;
    across[c] = piece.hi.y - piece.lo.y;
    // The quad faces -Z: its third axis points into the face, and the first
    // two keep the turn right-handed so the face stays front-facing.
    back[a] = -piece.sign;
    Mat4 m(1.0f);
    m[0] = Vec4(piece.sign > 0 ? across : along, 0);
    m[1] = Vec4(piece.sign > 0 ? along : across, 0);
    m[2] = Vec4(back, 0);
    m[3] = Vec4(centre, 1);
    return m;
}

}  // namespace vantage
