#pragma once
#include <cstdint>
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
    bool smooth = true;  // linear filtering
    bool mipmaps = false;
    // Bumped when the pixels change so the GPU copy is refreshed.
    uint64_t version = 1;

    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> makeRenderTarget(std::string name, int width, int height);
    // PNG (or any format SDL_image reads); null and a log line on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path, std::string name);

    Color pixel(int x, int y) const;
};

}  // namespace vantage
