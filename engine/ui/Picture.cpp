/*
 * Finds a named PNG in the asset folders and records its path and header size, leaving `rgba`
 * empty because no pixels are decoded here. The loader is registered with Assets during static
 * initialization.
 */
#include "engine/ui/Picture.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace vantage {

bool Picture::readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                                '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return false;
    // PNG stores numbers high byte first: 00 00 01 00 is 256.
    const auto be32 = [&](size_t at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
               (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::shared_ptr<Picture> Picture::load(const std::string& name) {
    // The textures folder wins when both hold the name. A bad file there ends the search with
    // null; sprites is not tried.
    for (const char* folder : {"textures/", "sprites/"}) {
        const std::string path = Assets::path(folder + name + ".png");
        if (!std::filesystem::exists(path)) continue;
        auto p = std::make_shared<Picture>();
        p->name = name;
        p->file = path;
        if (!readPngSize(path, p->width, p->height)) {
            Log::error(path, ": not a readable PNG image");
            return nullptr;
        }
        return p;
    }
    return nullptr;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Picture>(&Picture::load);
    return true;
}();
}  // namespace

}  // namespace vantage
