#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

// A small depth picture of a camera's big opaque boxes, drawn on the CPU, to
// leave out whatever lies wholly behind them before the GPU is asked. It errs
// one way only: a cell holds a depth only where an occluder covers all of it,
// and the farthest depth the occluder has in it, so a box found hidden is
// hidden at every pixel of the real picture.
class OcclusionCuller {
public:
    // Starts a frame for a perspective camera; the picture is `width` x
    // `height` cells over the camera's viewport.
    void begin(const Mat4& viewProjection, Vec3 eye, float nearPlane, int width, int height);
    // Draws the front faces of the box [lo, hi] placed by `model`; a flat one
    // (`topOnly`, as a plane is drawn) only its top, seen from above.
    void addOccluder(const Mat4& model, Vec3 lo, Vec3 hi, bool topOnly = false);
    // Whether the box [lo, hi] placed by `model` is behind occluders wherever
    // it could show. A box reaching in front of the near plane never is.
    bool hidden(const Mat4& model, Vec3 lo, Vec3 hi) const;

    // Triangles, in normalised device coordinates, over the cells no
    // occluder covers whole: where anything behind the occluders can show.
    void uncovered(std::vector<Vec2>& triangles) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Distance along the view axis held by a cell (row 0 at the bottom);
    // infinity where no occluder covers it whole.
    float depthAt(int x, int y) const;

private:
    // A convex polygon in cells, with 1/w at each corner.
    struct Corner {
        float x, y, invW;
    };
    void fill(const Corner* corners, int count);
    // The box's corners in clip space, x in bit 0 of the index, y in 1, z in 2.
    void corners(const Mat4& model, Vec3 lo, Vec3 hi, std::array<Vec4, 8>& out) const;

    Mat4 viewProjection_{1.0f};
    Vec3 eye_{0.0f};
    float near_ = 0.3f;
    int width_ = 0, height_ = 0;
    // Open runs of cells along a row, carried between rows while the sky's
    // pieces are joined; kept so a frame allocates nothing.
    struct Run {
        int from, to, startRow;
        bool continued;
    };
    mutable std::vector<Run> open_, next_;
    // 1/w of the nearest occluder covering each cell, 0 for none: the
    // reciprocal is what runs straight across a face.
    std::vector<float> depth_;
};

}  // namespace vantage
