/*
 * Turns strings into white RGBA textures through SDL_ttf and caches them by text, weight, pixel
 * size and wrap width. On a cache miss, render has draw rasterise the run with the face that font
 * opens and sizes. measure and lineHeight go through font as well, so they too may resize the face
 * they share with drawing. endFrame advances the frame count that stamps each use and drops the
 * runs left idle.
 */
#include "engine/render/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace vantage {
namespace {
constexpr uint64_t kKeepFrames = 180;
constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxTextBytes = 4096;
}  // namespace

TextRenderer::TextRenderer() {
    // TTF_Init returns 0 on success. If it fails, font gives null from then on: render returns
    // null, measure gives zero and lineHeight falls back to the pixel size.
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) Log::error("text cannot be drawn: ", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    runs_.clear();
    for (Face* face : {&regular_, &bold_})
        if (face->font) TTF_CloseFont(face->font);
}

TextRenderer& TextRenderer::shared() {
    static TextRenderer renderer;
    return renderer;
}

// One open font per weight, set to each size as it is asked for: an open
// font holds some 200 KB (its face's tables, the shaper's copy of them), and
// a level asks for six sizes. Sizes change only as a new run is drawn or
// measured, a few times a second at most.
TTF_Font* TextRenderer::font(bool bold, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Face& face = bold ? bold_ : regular_;
    if (!face.opened) {
        // Set before the attempt, so a font that fails to open is not tried again on every call.
        face.opened = true;
        const std::string path =
            Assets::path(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
        face.font = TTF_OpenFont(path.c_str(), pixelSize);
        face.size = pixelSize;
        if (!face.font && !warned_) {
            warned_ = true;
            Log::error("cannot open font ", path, ": ", TTF_GetError());
        }
    }
    if (!face.font) return nullptr;
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            if (!warned_) {
                warned_ = true;
                Log::error("cannot set the font to ", pixelSize, " pixels: ", TTF_GetError());
            }
            return nullptr;
        }
        // Recorded only after success, so a size that failed is set again on the next call.
        face.size = pixelSize;
    }
    return face.font;
}

std::shared_ptr<Texture> TextRenderer::render(const std::string& text, bool bold, int pixelSize,
                                              int wrapWidth) {
    if (text.empty()) return nullptr;
    const std::string clipped = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
    // Clamped before the key is built, so requests for 600 and 512 pixels share one run.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    RunKey key{clipped, bold, pixelSize, wrapWidth};
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = draw(clipped, bold, pixelSize, wrapWidth, width, height);
    // A failed drawing is not cached; the next request tries again.
    if (pixels.empty()) return nullptr;
    auto texture = Texture::fromPixels("text", width, height, std::move(pixels));
    // Drawn again if it must be uploaded again, so no copy is kept on the CPU.
    texture->remake = [clipped, bold, pixelSize, wrapWidth] {
        int w = 0, h = 0;
        return shared().draw(clipped, bold, pixelSize, wrapWidth, w, h);
    };
    runs_[key] = {texture, frame_};
    return texture;
}

std::vector<uint8_t> TextRenderer::draw(const std::string& text, bool bold, int pixelSize,
                                        int wrapWidth, int& width, int& height) {
    TTF_Font* f = font(bold, pixelSize);
    if (!f) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth))
                      : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!surface) {
        Log::error("cannot draw text '", text.substr(0, 40), "': ", TTF_GetError());
        return {};
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return {};
    std::vector<uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may exceed width * 4, while the result is
    // tightly packed.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::copy(row, row + size_t(rgba->w) * 4, pixels.begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return pixels;
}

// Measures the text as a single unwrapped line; empty text has no width but keeps the font's
// height.
Vec2 TextRenderer::measure(const std::string& text, bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    if (!f || text.empty()) return Vec2(0, f ? float(TTF_FontHeight(f)) : 0.0f);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return Vec2(0);
    return Vec2(float(w), float(h));
}

int TextRenderer::lineHeight(bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

void TextRenderer::endFrame() {
    ++frame_;
    // A run last used in frame 100 stays through frame 280 and goes at 281. Erasing drops only the
    // cache's reference, so a texture still held elsewhere lives on.
    std::erase_if(runs_,
                  [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace vantage
