/*
 * Makes images on the CPU side and answers questions about their pixels. A texture asked for by
 * name comes from a PNG, else from a JSON render target description, else from a generated sprite.
 * An image file is decoded to tightly packed RGBA bytes and given a `remake` that reads the file
 * again, which is what lets releasePixels drop the bytes and currentPixels or pixel bring them
 * back. findCells and findGrid read only the kept bytes, so they must run before a release.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

namespace vantage {
namespace {

// Bounds each side of image files and render targets alike; at 8192 x 8192 the RGBA bytes alone
// come to 256 MiB.
constexpr int kMaxSide = 8192;

LoadResult<std::shared_ptr<Texture>> loadRenderTargetFile(const std::string& path,
                                                          const std::string& name) {
    auto doc = readJsonFile(path);
    if (!doc) return doc.error();
    // A missing key, a root that is not an object or a number such as 256.0 reads as 0, which the
    // range test below rejects. The value stays 64-bit until that test has passed, so narrowing to
    // int cannot turn a huge size into a valid one.
    const auto side = [&](const char* key) {
        const Json* v = doc->is_object() && doc->contains(key) ? &(*doc)[key] : nullptr;
        return v && v->is_number_integer() ? v->get<int64_t>() : 0;
    };
    const int64_t w = side("width"), h = side("height");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return LoadError(path, "",
                         "render target size must be 1.." + std::to_string(kMaxSide) + ", found " +
                             std::to_string(w) + " x " + std::to_string(h));
    return Texture::makeRenderTarget(name, int(w), int(h));
}

LoadResult<std::shared_ptr<Texture>> loadByName(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string base = Assets::path("render/textures/" + name);
    std::error_code ec;
    // The first file found decides: a PNG that exists but cannot be read does not fall through to
    // the JSON or the generated sprite. With `ec`, a file system error counts as not found instead
    // of throwing.
    if (fs::exists(base + ".png", ec)) return Texture::loadFile(base + ".png", name);
    if (fs::exists(base + ".json", ec)) return loadRenderTargetFile(base + ".json", name);
    return Sprites::generate(name).texture;
}

[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Texture>(loadByName);
    return true;
}();

}  // namespace

void Texture::findCells() {
    cells.clear();
    cellColors.clear();
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return;
    // Rounds up so that a partial cell at the edge counts: 100 texels give (100 + 15) / 16 = 7
    // columns.
    cellColumns = (width + kCell - 1) / kCell;
    cellRows = (height + kCell - 1) / kCell;
    cells.reserve(size_t(cellColumns) * size_t(cellRows));
    cellColors.reserve(cells.capacity());
    const auto* texels = reinterpret_cast<const uint32_t*>(pixels.data());
    for (int row = 0; row < cellRows; ++row)
        for (int column = 0; column < cellColumns; ++column) {
            // Clamped at the edges, as the texture is sampled.
            const int x0 = std::max(column * kCell - kCellGuard, 0);
            // One past the last texel read. In a wide enough image, column 1 owns texels 16 to 31
            // and is judged on 12 to 35.
            const int x1 = std::min((column + 1) * kCell + kCellGuard, width);
            const int y0 = std::max(row * kCell - kCellGuard, 0);
            const int y1 = std::min((row + 1) * kCell + kCellGuard, height);
            const uint32_t first = texels[size_t(y0) * size_t(width) + size_t(x0)];
            bool same = true, clear = true;
            for (int y = y0; y < y1 && (same || clear); ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint32_t t = texels[size_t(y) * size_t(width) + size_t(x)];
                    same = same && t == first;
                    clear = clear && pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] == 0;
                }
            const uint8_t* c = reinterpret_cast<const uint8_t*>(&first);
            // Clear is tested first: texels with zero alpha but differing colours fail `same` and
            // still show nothing.
            cells.push_back(clear ? Cell::Clear : same ? Cell::Plain : Cell::Mixed);
            cellColors.emplace_back(float(c[0]) / 255.0f, float(c[1]) / 255.0f,
                                    float(c[2]) / 255.0f, float(c[3]) / 255.0f);
        }
}

void Texture::findGrid(int size) {
    grid = 0;
    gridColors.clear();
    if (size <= 0 || width <= 0 || height <= 0 ||
        pixels.size() < size_t(width) * size_t(height) * 4)
        return;
    grid = size;
    const auto texel = [&](int x, int y, int k) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return float(pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)]) / 255.0f;
    };
    for (int j = 0; j <= size; ++j)
        for (int i = 0; i <= size; ++i) {
            // Bilinear between the four nearest texel centres, edges clamped.
            const float u = float(i) / float(size) * float(width) - 0.5f;
            const float v = float(j) / float(size) * float(height) - 0.5f;
            // floor, not a cast, because the first sample lies at -0.5: x becomes -1 with fx 0.5,
            // and both neighbours clamp to texel 0. With width 4 and size 2 the middle sample is
            // at 1.5, an even blend of texels 1 and 2.
            const int x = int(std::floor(u)), y = int(std::floor(v));
            const float fx = u - float(x), fy = v - float(y);
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = (texel(x, y, k) * (1 - fx) + texel(x + 1, y, k) * fx) * (1 - fy) +
                       (texel(x, y + 1, k) * (1 - fx) + texel(x + 1, y + 1, k) * fx) * fy;
            gridColors.emplace_back(c[0], c[1], c[2], c[3]);
        }
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels = std::move(rgba);
    // Pads a short buffer with zero bytes or cuts a long one, so the size matches width and
    // height.
    t->pixels.resize(size_t(width) * size_t(height) * 4);
    return t;
}

std::shared_ptr<Texture> Texture::makeRenderTarget(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = t->fullWidth = width;
    t->height = t->fullHeight = height;
    t->renderTarget = true;
    return t;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string name) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::error("cannot read image ", path, ": ", IMG_GetError());
        return nullptr;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the order in
    // which pixel reads the bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error("cannot convert image ", path, ": ", SDL_GetError());
        return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
        Log::error("image ", path, " is ", rgba->w, " x ", rgba->h, "; the limit is ", kMaxSide);
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    std::vector<uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        // Rows are copied one by one because `pitch` may be wider than the w * 4 bytes of texels.
        std::copy(row, row + size_t(rgba->w) * 4, pixels.begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto t = fromPixels(std::move(name), rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    // A file that changed size or went away since gives no pixels (logged at upload).
    t->remake = [path, w = t->width, h = t->height] {
        // The lambda holds the path and size but not the texture, since a texture holding itself
        // would never be freed.
        auto again = loadFile(path, "");
        if (!again || again->width != w || again->height != h) return std::vector<uint8_t>{};
        return std::move(again->pixels);
    };
    return t;
}

std::vector<uint8_t> Texture::currentPixels() const {
    if (!pixels.empty() || !remake) return pixels;
    return remake();
}

void Texture::releasePixels() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (remake) std::vector<uint8_t>().swap(pixels);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::vector<uint8_t> remade = pixels.empty() ? currentPixels() : std::vector<uint8_t>{};
    const std::vector<uint8_t>& from = pixels.empty() ? remade : pixels;
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    // Catches render targets and failed remakes, which leave no bytes to read.
    if (from.size() < at + 4) return Color::clear();
    const uint8_t* p = &from[at];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace vantage
