/*
 * Turns PNG or JPEG bytes held in memory into a Picture with tightly packed RGBA rows. The format
 * is told from the leading bytes, the size is read from the header and checked against the caps,
 * and only then do SDL and SDL_image decode. Each failure comes back as a LoadError naming the
 * source, with the SDL objects made so far released.
 */
#include "engine/ui/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace vantage {
namespace {

uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t be16(const unsigned char* p) {
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

bool isPng(std::string_view b) {
    static constexpr unsigned char kSig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && uint8_t(b[0]) == 0xff && uint8_t(b[1]) == 0xd8 && uint8_t(b[2]) == 0xff;
}

bool pngSize(std::string_view b, int& w, int& h) {
    if (b.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    // The header chunk comes first in a PNG: its type sits at byte 12, its width at 16 and its
    // height at 20.
    if (std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    const uint32_t pw = be32(p + 16), ph = be32(p + 20);
    // Larger values would not fit the int results.
    if (pw == 0 || ph == 0 || pw > 0x7fffffff || ph > 0x7fffffff) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// Walks the markers up to the first start-of-frame.
bool jpegSize(std::string_view b, int& w, int& h) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    // Skip the two-byte start-of-image marker.
    size_t i = 2;
    // Four bytes are needed for a marker and the length after it.
    while (i + 4 <= b.size()) {
        if (p[i] != 0xff) return false;
        const unsigned char marker = p[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // end or scan before a frame
        // The length counts its own two bytes but not the marker, so the next marker is at i + 2 +
        // length.
        const size_t length = be16(p + i + 2);
        if (length < 2 || i + 2 + length > b.size()) return false;
        // C4, C8 and CC lie in the frame range but are not frame headers (Huffman tables,
        // reserved, arithmetic coding), so they are skipped like other segments.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Seven bytes cover length, precision, height and width, so the reads up to p[i + 8]
            // stay inside the buffer.
            if (length < 7) return false;
            // Height comes before width: FF C0 00 11 08 01 E0 02 80 gives 480 high and 640 wide.
            h = int(be16(p + i + 5));
            w = int(be16(p + i + 7));
            return w > 0 && h > 0;
        }
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool PictureDecoder::headerSize(std::string_view bytes, int& width, int& height) {
    if (isPng(bytes)) return pngSize(bytes, width, height);
    if (isJpeg(bytes)) return jpegSize(bytes, width, height);
    return false;
}

LoadResult<std::shared_ptr<Picture>> PictureDecoder::decode(std::string_view bytes,
                                                            const std::string& source) {
    const auto fail = [&source](const std::string& why) { return LoadError(source, "", why); };
    if (bytes.size() > kMaxBytes)
        return fail("picture larger than " + std::to_string(kMaxBytes) + " bytes");
    int w = 0, h = 0;
    if (!headerSize(bytes, w, h)) return fail("not a PNG or JPEG picture");
    if (w > kMaxSide || h > kMaxSide)
        return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                    " is larger than " + std::to_string(kMaxSide) + " x " +
                    std::to_string(kMaxSide));
    // The stream reads straight from `bytes`, without a copy. The cap of 2 MiB above keeps the
    // size within int.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    // The 1 hands the stream over: SDL_image closes it on failure too, so it must not be closed
    // here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, isPng(bytes) ? "PNG" : "JPG");
    if (!loaded) return fail(std::string("picture does not decode: ") + IMG_GetError());
    // On a little-endian machine this format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(std::string("picture does not convert: ") + SDL_GetError());
    // The copy below uses the header's size for both buffers, so a smaller surface would be read
    // past its end.
    if (rgba->w != w || rgba->h != h) {
        SDL_FreeSurface(rgba);
        return fail("picture decodes to another size than its header says");
    }
    auto picture = std::make_shared<Picture>();
    picture->name = source;
    picture->width = w;
    picture->height = h;
    picture->rgba.resize(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(rgba);
    // Row by row, since a surface's pitch may be wider than w * 4 bytes, while the picture's rows
    // have no padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(picture->rgba.data() + size_t(y) * size_t(w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace vantage
