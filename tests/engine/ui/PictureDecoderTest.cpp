/*
 * Hands encoded pictures to PictureDecoder::decode and checks that PNG and JPEG data within the
 * limits comes back as RGBA pixels, and that other data is refused with a reason. The helpers
 * write real files to a temporary directory and read their bytes back; damaged input is made by
 * cutting or patching those bytes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/render/PngFile.h"
#include "engine/ui/PictureDecoder.h"
#include "support/TempDir.h"

namespace vantage {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string png(int w, int h) {
    test::TempDir dir;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    // The values wrap at 256, giving a pattern that the pixel order test can work out again from
    // the index alone.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7);
    EXPECT_TRUE(writePng(dir.file("p.png"), w, h, rgba));
    return readAll(dir.file("p.png"));
}

std::string jpeg(int w, int h) {
    test::TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 100, 50));
    EXPECT_EQ(IMG_SaveJPG(s, dir.file("p.jpg").c_str(), 90), 0);
    SDL_FreeSurface(s);
    return readAll(dir.file("p.jpg"));
}

// In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first: 20000 is
// 00 00 4E 20. The chunk's checksum is left as it was, so it no longer matches.
std::string withPngSize(std::string b, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        b[size_t(16 + i)] = char((w >> (24 - 8 * i)) & 0xff);
        b[size_t(20 + i)] = char((h >> (24 - 8 * i)) & 0xff);
    }
    return b;
}

TEST(PictureDecoderTest, DecodesWithinTheCapsAndRefusesTheRest) {
    const std::string small = png(5, 3);
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
        const char* error;
    };
    // The first 33 bytes are the signature (8) and the whole header chunk (25), with no pixel
    // data, so a refusal for size there must come from the header.
    const Case cases[] = {
        {"PNG", small, 5, ""},
        {"JPEG", jpeg(16, 8), 16, ""},
        {"largest side allowed", png(2048, 1), 2048, ""},
        {"one pixel too wide", png(2049, 1), 0, "larger than 2048"},
        {"header claims 20,000 x 20,000", withPngSize(small.substr(0, 33), 20000, 20000), 0,
         "larger than 2048"},
        {"header lies about the size", withPngSize(small, 6, 3), 0, ""},
        {"truncated", small.substr(0, small.size() / 2), 0, "does not decode"},
        {"text", "<html>no</html>", 0, "not a PNG or JPEG"},
        {"a GIF", "GIF89a\x01\0\x01\0\0\0\0;", 0, "not a PNG or JPEG"},
        {"over 2 MB", small + std::string(2 << 20, '\0'), 0, "larger than 2097152 bytes"},
        {"empty", "", 0, "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = PictureDecoder::decode(c.bytes, "https://img.example/t.png");
        if (c.width == 0) {
            ASSERT_FALSE(p);
            // The name given to decode comes back as the error's file.
            EXPECT_EQ(p.error().file, "https://img.example/t.png");
            EXPECT_NE(p.error().reason.find(c.error), std::string::npos) << p.error().what();
            continue;
        }
        ASSERT_TRUE(p) << p.error().what();
        EXPECT_EQ((*p)->width, c.width);
        EXPECT_EQ((*p)->rgba.size(), size_t((*p)->width) * size_t((*p)->height) * 4);
    }
}

TEST(PictureDecoderTest, PixelsArriveInRowOrder) {
    const auto decoded = PictureDecoder::decode(png(5, 3), "t");
    ASSERT_TRUE(decoded);
    const auto& p = *decoded;
    // Looks at red and alpha of each pixel. The third row starts at pixel 10, byte 40, where red
    // is 280 - 256 = 24.
    for (size_t i = 0; i < p->rgba.size(); i += 4) {
        EXPECT_EQ(p->rgba[i], uint8_t(i * 7));
        EXPECT_EQ(p->rgba[i + 3], 255);  // written opaque
    }
}

}  // namespace
}  // namespace vantage
