#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantage {

// How much of an image shows, as the interface's filled images cut it.
enum class OverlayFill { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// One picture of the interface: a parallelogram on screen (pixels from the
// bottom-left corner) showing a texture tinted by `color`, optionally cut by a
// fill or drawn nine-sliced.
struct OverlayImage {
    Vec2 origin{0.0f};  // bottom-left corner
    Vec2 axisX{0.0f};   // bottom-left to bottom-right
    Vec2 axisY{0.0f};   // bottom-left to top-left
    Color color = Color::white();
    std::shared_ptr<Texture> texture;  // null draws plain colour
    Rect uv{0, 0, 1, 1};               // part of the texture, 0-1 from the bottom-left
    // Nine-slice borders in texture pixels (left, bottom, right, top); zero for none.
    Vec4 border{0.0f};
    float borderScale = 1.0f;  // screen pixels per texture pixel of the borders
    OverlayFill fill = OverlayFill::None;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial90 (the pivot corner): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    // Radial180 (the pivot edge): 0 bottom, 1 left, 2 top, 3 right.
    // Radial360 (where the sweep starts): 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    static OverlayImage fromRect(const Rect& r) {
        OverlayImage i;
        i.origin = {r.x, r.y};
        i.axisX = {r.width, 0};
        i.axisY = {0, r.height};
        return i;
    }
};

// The interface of one frame as triangles, in drawing order, cut into runs
// that share a texture. Built on the CPU; the renderer draws it over the scene.
class Overlay {
public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    struct Batch {
        std::shared_ptr<Texture> texture;
        size_t first = 0;
        size_t count = 0;
        // Every part shows its texture at least as large as it is, where
        // mipmaps are never sampled: the renderer skips their level choice.
        bool magnified = true;
    };

    // An opaque picture with a round opening (`Texture::openRadius`), upright
    // and untinted by any transparency: whatever is under it shows only
    // through the opening, an ellipse on screen.
    struct Opening {
        Vec2 lo, hi;  // the whole picture's bounds
        Vec2 centre, radii;
    };

    void clear();
    void add(const OverlayImage& image);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    size_t imageCount() const { return images_; }
    const std::vector<Opening>& openings() const { return openings_; }

private:
    // `local` points are 0-1 across the image; uv follows them into the texture.
    void triangle(const OverlayImage& image, Vec2 a, Vec2 b, Vec2 c);
    void quad(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi);
    void wholeQuad(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi);
    // The quad cut along its texture's cells (`Texture::cells`), clear ones
    // left out and plain ones drawn as colour; false where that saves nothing.
    bool cellQuads(const OverlayImage& image, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi);
    // A sweep around `pivot` (0-1 across the image) from `start` radians.
    void radial(const OverlayImage& image, Vec2 pivot, float start, float sweep);
    // A whole picture with plain margins (`Texture::margin`): plain sides, textured middle.
    void withMargins(const OverlayImage& image);
    void sliced(const OverlayImage& image);
    // A smooth picture as its colours at a mesh's corners (`Texture::grid`).
    void gridded(const OverlayImage& image);
    void emit(const OverlayImage& image, Vec2 local, Vec2 uvLocal);
    // Notes on the current run whether `local` of the image showing `uvLocal`
    // of its texture (both 0-1 extents) shows the texture magnified.
    void scale(const OverlayImage& image, Vec2 local, Vec2 uvLocal);
    Batch& batchFor(const std::shared_ptr<Texture>& texture);
    void noteOpening(const OverlayImage& image);

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Opening> openings_;
    std::vector<float> cutsX_, cutsY_;  // kept so a frame allocates nothing
    struct Piece {
        float s0, s1, t0, t1;
        Texture::Cell kind;
        Color color;
    };
    std::vector<Piece> pieces_;
    size_t images_ = 0;
};

}  // namespace vantage
