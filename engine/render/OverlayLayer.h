#pragma once
#include <vector>

#include "engine/render/Overlay.h"

namespace vantage {

// Where the still interface is kept: the 16-pixel cells its triangles touch,
// merged into rectangles and packed side by side into one texture, so the
// texture holds only what the interface covers instead of a whole screen.
struct OverlayLayer {
    static constexpr int kCell = 16;

    struct Piece {
        int x = 0, y = 0, width = 0, height = 0;  // on screen, pixels from the bottom-left
        int atX = 0, atY = 0;                     // its corner in the texture
    };
    std::vector<Piece> pieces;
    int width = 0, height = 0;  // of the texture; zero when nothing is covered

    // The layout for the triangles of `runs` (first vertex, count) on a screen
    // of the given size. Falls back to the whole screen, one piece, when the
    // pieces would not pack into a texture smaller than it.
    static OverlayLayer plan(const std::vector<Overlay::Vertex>& vertices,
                             const std::vector<Overlay::Batch>& batches,
                             const std::vector<size_t>& runs, int screenWidth, int screenHeight);

    // Two triangles per piece showing it at its screen place from a texture
    // of the given size (at least the layout's).
    void quads(std::vector<Overlay::Vertex>& out, int textureWidth, int textureHeight) const;
};

}  // namespace vantage
