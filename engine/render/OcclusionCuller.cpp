#include "engine/render/OcclusionCuller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vantage {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// How far inside its edges, in cells, a cell must lie to count as covered:
// rounding must never make a cell the occluder only grazes look covered.
constexpr double kEdgeMargin = 1e-3;
// Clipping to a band a few screens wide keeps the cell coordinates small.
constexpr float kGuardBand = 4.0f;
constexpr int kMaxCorners = 16;

struct Clip {
    std::array<Vec4, kMaxCorners> points;
    int count = 0;
};

// Keeps the part of `in` where dot(plane, p) >= 0.
void clipAgainst(const Clip& in, Clip& out, const Vec4& plane) {
    out.count = 0;
    for (int i = 0; i < in.count; ++i) {
        const Vec4& a = in.points[size_t(i)];
        const Vec4& b = in.points[size_t(i + 1 == in.count ? 0 : i + 1)];
        const float da = glm::dot(plane, a), db = glm::dot(plane, b);
        if (da >= 0 && out.count < kMaxCorners) out.points[size_t(out.count++)] = a;
        if ((da >= 0) != (db >= 0) && out.count < kMaxCorners)
            out.points[size_t(out.count++)] = a + (b - a) * (da / (da - db));
    }
}

}  // namespace

void OcclusionCuller::begin(const Mat4& viewProjection, Vec3 eye, float nearPlane, int width,
                            int height) {
    viewProjection_ = viewProjection;
    eye_ = eye;
    near_ = nearPlane;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    depth_.assign(size_t(width_) * size_t(height_), 0.0f);
}

float OcclusionCuller::depthAt(int x, int y) const {
    const float inverse = depth_[size_t(y) * size_t(width_) + size_t(x)];
    return inverse > 0 ? 1.0f / inverse : kInfinity;
}

void OcclusionCuller::addOccluder(const Mat4& model, Vec3 lo, Vec3 hi, bool topOnly) {
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) return;
    // Which faces the eye sees, asked in the box's own space: true under any
    // placement, mirrored or sheared ones too.
    const Vec3 eye = Vec3(glm::inverse(model) * Vec4(eye_, 1.0f));
    std::array<Vec4, 8> clip;
    corners(model, lo, hi, clip);
    // Each face by its corners' indices, in order round it.
    struct Face {
        int axis;
        bool high;
        std::array<int, 4> corners;
    };
    static constexpr std::array<Face, 6> kFaces = {{{0, false, {0, 2, 6, 4}},
                                                    {0, true, {1, 3, 7, 5}},
                                                    {1, false, {0, 1, 5, 4}},
                                                    {1, true, {2, 3, 7, 6}},
                                                    {2, false, {0, 1, 3, 2}},
                                                    {2, true, {4, 5, 7, 6}}}};
    // Past the far plane nothing is drawn, so nothing there hides anything.
    const std::array<Vec4, 6> planes = {Vec4(0, 0, 1, 1),           Vec4(0, 0, -1, 1),
                                        Vec4(-1, 0, 0, kGuardBand), Vec4(1, 0, 0, kGuardBand),
                                        Vec4(0, -1, 0, kGuardBand), Vec4(0, 1, 0, kGuardBand)};
    std::array<unsigned, 8> outcodes{};
    for (size_t i = 0; i < 8; ++i)
        for (size_t k = 0; k < planes.size(); ++k)
            if (glm::dot(planes[k], clip[i]) < 0) outcodes[i] |= 1u << k;
    Clip buffers[2];
    for (const Face& face : kFaces) {
        const bool seen =
            face.high ? eye[face.axis] > hi[face.axis] : eye[face.axis] < lo[face.axis];
        if (!seen || (topOnly && !(face.axis == 1 && face.high))) continue;
        Clip* poly = &buffers[0];
        poly->count = 0;
        unsigned outside = 0;
        for (int c : face.corners) {
            poly->points[size_t(poly->count++)] = clip[size_t(c)];
            outside |= outcodes[size_t(c)];
        }
        // Only the planes a corner is outside of cut the face; the near plane
        // (z + w >= 0) first, so the divide below is safe.
        for (size_t k = 0; k < planes.size() && poly->count >= 3; ++k) {
            if (!(outside >> k & 1u)) continue;
            Clip* next = poly == &buffers[0] ? &buffers[1] : &buffers[0];
            clipAgainst(*poly, *next, planes[k]);
            poly = next;
        }
        if (poly->count < 3) continue;
        std::array<Corner, kMaxCorners> cells;
        for (int i = 0; i < poly->count; ++i) {
            const Vec4& p = poly->points[size_t(i)];
            const float invW = 1.0f / p.w;
            cells[size_t(i)] = {(p.x * invW * 0.5f + 0.5f) * float(width_),
                                (p.y * invW * 0.5f + 0.5f) * float(height_), invW};
        }
        fill(cells.data(), poly->count);
    }
}

void OcclusionCuller::fill(const Corner* corners, int count) {
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const Corner &a = corners[i], &b = corners[(i + 1) % count];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (std::abs(area) < 1e-9) return;
    const double sign = area > 0 ? 1.0 : -1.0;
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int i = 0; i < count; ++i) {
        minX = std::min(minX, double(corners[i].x));
        maxX = std::max(maxX, double(corners[i].x));
        minY = std::min(minY, double(corners[i].y));
        maxY = std::max(maxY, double(corners[i].y));
    }
    int y0 = std::max(0, int(std::floor(minY))),
        y1 = std::min(height_ - 1, int(std::ceil(maxY)) - 1);
    const int xLo = std::max(0, int(std::floor(minX)));
    const int xHi = std::min(width_ - 1, int(std::ceil(maxX)) - 1);
    if (y0 > y1 || xLo > xHi) return;
    // Each edge, a*x + b*y + c >= 0 inside (in cells of distance), taken at
    // the corner of a cell where it is least, bounds a row's cells on one
    // side: x >= k0 + k1*y (a > 0) or x <= k0 + k1*y (a < 0).
    struct Bound {
        double k0, k1;
    };
    std::array<Bound, kMaxCorners> lower, upper;
    int lowerCount = 0, upperCount = 0;
    for (int i = 0; i < count; ++i) {
        const Corner &p = corners[i], &q = corners[(i + 1) % count];
        double a = -(double(q.y) - p.y) * sign, b = (double(q.x) - p.x) * sign;
        const double length = std::hypot(a, b);
        if (length < 1e-12) continue;
        a /= length;
        b /= length;
        const double c = -(a * p.x + b * p.y) + std::min(a, 0.0) + std::min(b, 0.0) - kEdgeMargin;
        if (std::abs(a) < 1e-9) {
            // Level: it bounds the rows instead, b*y + c >= 0.
            if (b > 0)
                y0 = std::max(y0, int(std::ceil(-c / b)));
            else
                y1 = std::min(y1, int(std::floor(-c / b)));
            continue;
        }
        const Bound bound{-c / a, -b / a};
        if (a > 0)
            lower[size_t(lowerCount++)] = bound;
        else
            upper[size_t(upperCount++)] = bound;
    }
    // 1/w is linear across the screen on a flat face: fit it from the
    // widest triangle of the fan.
    int best = 1;
    double bestArea = 0;
    for (int i = 1; i + 1 < count; ++i) {
        const double cross = std::abs(
            (double(corners[i].x) - corners[0].x) * (double(corners[i + 1].y) - corners[0].y) -
            (double(corners[i + 1].x) - corners[0].x) * (double(corners[i].y) - corners[0].y));
        if (cross > bestArea) {
            bestArea = cross;
            best = i;
        }
    }
    if (bestArea < 1e-9) return;
    const Corner &p0 = corners[0], &p1 = corners[best], &p2 = corners[best + 1];
    const double x1 = double(p1.x) - p0.x, dy1 = double(p1.y) - p0.y,
                 w1 = double(p1.invW) - p0.invW;
    const double x2 = double(p2.x) - p0.x, dy2 = double(p2.y) - p0.y,
                 w2 = double(p2.invW) - p0.invW;
    const double det = x1 * dy2 - x2 * dy1;
    const double slopeX = (w1 * dy2 - w2 * dy1) / det, slopeY = (x1 * w2 - x2 * w1) / det;
    // The farthest point of a cell is the corner where 1/w is least; a hair
    // farther still for rounding.
    const double base =
        (p0.invW - slopeX * p0.x - slopeY * p0.y + std::min(slopeX, 0.0) + std::min(slopeY, 0.0)) *
        (1.0 - 1e-5);
    const float stepX = float(slopeX * (1.0 - 1e-5));
    for (int y = y0; y <= y1; ++y) {
        double from = xLo, to = xHi;
        for (int e = 0; e < lowerCount; ++e)
            from = std::max(from, lower[size_t(e)].k0 + lower[size_t(e)].k1 * y);
        for (int e = 0; e < upperCount; ++e)
            to = std::min(to, upper[size_t(e)].k0 + upper[size_t(e)].k1 * y);
        const int first = int(std::ceil(from)), last = int(std::floor(to));
        if (first > last) continue;
        float* row = depth_.data() + size_t(y) * size_t(width_);
        const float start = float(base + (slopeX * first + slopeY * y) * (1.0 - 1e-5));
        // Four at a time, each from the start: no chain of additions.
        int x = first;
        for (; x + 3 <= last; x += 4) {
            const float k = float(x - first);
            row[x] = std::max(row[x], start + stepX * k);
            row[x + 1] = std::max(row[x + 1], start + stepX * (k + 1));
            row[x + 2] = std::max(row[x + 2], start + stepX * (k + 2));
            row[x + 3] = std::max(row[x + 3], start + stepX * (k + 3));
        }
        for (; x <= last; ++x)
            row[x] = std::max(row[x], start + stepX * float(x - first));
    }
}

void OcclusionCuller::corners(const Mat4& model, Vec3 lo, Vec3 hi, std::array<Vec4, 8>& out) const {
    // One corner and the three edges from it, then sums: a fifth of the
    // multiplications of transforming each corner.
    const Vec4 base = viewProjection_ * (model * Vec4(lo, 1.0f));
    const Vec3 size = hi - lo;
    const Vec4 ex = viewProjection_ * (model[0] * size.x);
    const Vec4 ey = viewProjection_ * (model[1] * size.y);
    const Vec4 ez = viewProjection_ * (model[2] * size.z);
    out[0] = base;
    out[1] = base + ex;
    out[2] = base + ey;
    out[3] = out[1] + ey;
    for (size_t i = 0; i < 4; ++i)
        out[i + 4] = out[i] + ez;
}

bool OcclusionCuller::hidden(const Mat4& model, Vec3 lo, Vec3 hi) const {
    if (depth_.empty()) return false;
    std::array<Vec4, 8> corners;
    this->corners(model, lo, hi, corners);
    // What lies before the near plane is clipped away: the box shows at most
    // as its corners past the plane and the points where its edges cross it.
    float minX = kInfinity, maxX = -kInfinity, minY = kInfinity, maxY = -kInfinity;
    float nearest = kInfinity;
    auto add = [&](const Vec4& p) {
        const float w = std::max(p.w, near_);
        const float x = (p.x / w * 0.5f + 0.5f) * float(width_);
        const float y = (p.y / w * 0.5f + 0.5f) * float(height_);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        nearest = std::min(nearest, w);
    };
    auto past = [](const Vec4& p) { return p.z + p.w; };
    for (const Vec4& p : corners)
        if (past(p) >= 0) add(p);
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (a & bit) continue;
            const Vec4 &p = corners[size_t(a)], &q = corners[size_t(a | bit)];
            const float dp = past(p), dq = past(q);
            if ((dp >= 0) != (dq >= 0)) add(p + (q - p) * (dp / (dp - dq)));
        }
    if (nearest == kInfinity) return true;  // wholly before the near plane
    if (!std::isfinite(minX + maxX + minY + maxY)) return false;
    // Wholly beside the view: the sphere test lets big boxes through.
    if (maxX < 0 || maxY < 0 || minX > float(width_) || minY > float(height_)) return true;
    const int x0 = std::max(0, int(std::floor(minX))),
              x1 = std::min(width_ - 1, int(std::floor(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))),
              y1 = std::min(height_ - 1, int(std::floor(maxY)));
    // Room for the depth buffer's own rounding, which grows with the square of
    // the distance: a box a hair behind a wall may still show through it.
    const float limit = 1.0f / (nearest - (1e-4f * nearest + 1e-6f * nearest * nearest / near_));
    for (int y = y0; y <= y1; ++y) {
        const float* row = depth_.data() + size_t(y) * size_t(width_);
        for (int x = x0; x <= x1; ++x)
            if (!(row[x] > limit)) return false;
    }
    return true;
}

void OcclusionCuller::uncovered(std::vector<Vec2>& triangles) const {
    triangles.clear();
    // Runs of open cells along each row, joined with the same run in the rows
    // above into one rectangle.
    std::vector<Run>& open = open_;
    std::vector<Run>& next = next_;
    open.clear();
    auto emit = [&](const Run& r, int endRow) {
        const Vec2 lo(float(r.from) / float(width_) * 2 - 1,
                      float(r.startRow) / float(height_) * 2 - 1);
        const Vec2 hi(float(r.to) / float(width_) * 2 - 1, float(endRow) / float(height_) * 2 - 1);
        triangles.insert(triangles.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
    };
    for (int y = 0; y <= height_; ++y) {
        next.clear();
        if (y < height_) {
            const float* row = depth_.data() + size_t(y) * size_t(width_);
            for (int x = 0; x < width_;) {
                if (row[x] > 0) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < width_ && !(row[x] > 0))
                    ++x;
                next.push_back({from, x, y, false});
            }
        }
        // A run goes on when the row above has the same one.
        size_t k = 0;
        for (Run& r : next)
            for (; k < open.size() && open[k].from <= r.from; ++k)
                if (open[k].from == r.from && open[k].to == r.to) {
                    r.startRow = open[k].startRow;
                    open[k].continued = true;
                    ++k;
                    break;
                }
        for (const Run& r : open)
            if (!r.continued) emit(r, y);
        open.swap(next);
    }
}

}  // namespace vantage
