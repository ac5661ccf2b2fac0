#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

// An image: RGBA8 pixels (top row first) loaded from a file or generated, or a
// render target that a camera draws into (no pixels on the CPU side).
// Loaded by name from textures/<name>.png, or textures/<name>.json for a
// render target: {"width": 256, "height": 256}.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool renderTarget = false;
    // A render target's size as made: shown smaller, it is drawn at the shown
    // size (`width`, `height`), never larger than this.
    int fullWidth = 0, fullHeight = 0;
    bool smooth = true;  // linear filtering
    bool mipmaps = false;
    // A picture wider than its pixels: `margin` more columns of plain
    // `marginColor` stand on each side (drawn as plain colour, no texture),
    // so wide pictures with plain sides need no texture for them.
    int margin = 0;
    Color marginColor = Color::clear();
    int pictureWidth() const { return width + 2 * margin; }
    // Opaque all round but for a disc this many pixels across from the
    // middle of the picture (a scope's view): what lies under the rest of it
    // never shows, so the world is not drawn there. Zero for none.
    float openRadius = 0;
    // What each `kCell`-texel square of a sprite holds as filtering reads it
    // (with `kCellGuard` texels round it, as far as the first mipmap): nothing
    // to see, one colour, or a mix. The overlay leaves out the first and
    // draws the second as plain colour, without reading the texture: on a
    // software rasteriser a full-screen wash costs some 60% more sampled.
    enum class Cell : uint8_t { Clear, Plain, Mixed };
    static constexpr int kCell = 16, kCellGuard = 4;
    int cellColumns = 0, cellRows = 0;
    std::vector<Cell> cells;        // rows top first; empty when not found
    std::vector<Color> cellColors;  // each cell's first texel: a plain one's colour
    // From the pixels; for pictures shown big, made once.
    void findCells();
    // A picture smooth enough to be drawn as its colours at the corners of a
    // `grid` x `grid` mesh, blended between them, reads no texture at all
    // (the hit's vignette): the (grid + 1)^2 colours, rows top first, as the
    // texture is sampled there.
    int grid = 0;
    std::vector<Color> gridColors;
    void findGrid(int size);

    // Bumped when the pixels change so the GPU copy is refreshed.
    uint64_t version = 1;
    // Makes the pixels again from their source (painted anew, the file read
    // again). With one, the renderer drops the CPU copy once the GPU has it
    // and remakes it if it must upload again (a lost GL context); without
    // one the pixels are kept.
    std::function<std::vector<uint8_t>()> remake;

    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> makeRenderTarget(std::string name, int width, int height);
    // PNG (or any format SDL_image reads); null and a log line on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path, std::string name);

    // The pixels: the kept copy, else remade (empty when neither).
    std::vector<uint8_t> currentPixels() const;
    // Lets the CPU copy go when it can be remade.
    void releasePixels();
    // Reads the kept copy, or remakes the pixels each call once released (tests).
    Color pixel(int x, int y) const;
};

}  // namespace vantage
