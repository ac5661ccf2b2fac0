/*
 * Checks the buffer against the stated size, makes an opaque copy and has SDL_image save it
 * through a temporary surface.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace vantage {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Both sides widen to size_t before multiplying, so large sizes do not overflow int; surplus
    // bytes are accepted and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::error("cannot write ", path, ": no picture to write");
        return false;
    }
    std::vector<uint8_t> opaque(rgba.begin(),
                                rgba.begin() + ptrdiff_t(size_t(width) * size_t(height) * 4));
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    // The surface borrows these pixels, so `opaque` must outlive it. ABGR8888 is R, G, B, A in
    // memory on little-endian machines.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::error("cannot write ", path, ": ", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::error("cannot write ", path, ": ", IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace vantage
