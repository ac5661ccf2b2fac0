/*
 * Draws a series of text runs with one long-lived renderer and compares each with the same run
 * from a renderer made just for it. Pixels, texture size, measured size and line height must all
 * agree, so state left by an earlier size shows up as a difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextRenderer.h"

namespace vantage::test {
namespace {

struct Drawn {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Vec2 size;
    int lineHeight = 0;
};

// Without a texture the width, height and pixels stay empty. Wrapping reaches `render` alone;
// `measure` gets the unwrapped text.
Drawn drawWith(TextRenderer& text, const std::string& s, bool bold, int size, int wrap) {
    Drawn d;
    auto texture = text.render(s, bold, size, wrap);
    if (texture) {
        d.width = texture->width;
        d.height = texture->height;
        d.pixels = texture->currentPixels();
    }
    d.size = text.measure(s, bold, size);
    d.lineHeight = text.lineHeight(bold, size);
    return d;
}

// One open font per weight is set to each size in turn: whatever order the
// sizes come in, a run looks and measures as it does from a font opened at
// its size.
TEST(TextRendererTest, ARunLooksTheSameWhateverSizeTheFontWasSetToBefore) {
    struct Run {
        std::string text;
        bool bold;
        int size;
        int wrap;
    };
    // Sizes go up and down and the weights alternate. The last run repeats the first, so size 40
    // is also tried after smaller ones.
    const Run runs[] = {
        {"MISSION REPORT", true, 40, 0},
        {"Time left 1:43", true, 16, 0},
        {"Level target", false, 19, 0},
        {"MISSION REPORT", true, 17, 0},
        {"Enemies killed: 0 of 7", true, 27, 120},
        {"Time left 1:42", true, 16, 0},
        {"Level target", false, 36, 0},
        {"MISSION REPORT", true, 40, 0},
    };
    TextRenderer switching;
    for (const Run& r : runs) {
        const Drawn got = drawWith(switching, r.text, r.bold, r.size, r.wrap);
        TextRenderer fresh;
        const Drawn want = drawWith(fresh, r.text, r.bold, r.size, r.wrap);
        const std::string what = r.text + " at " + std::to_string(r.size);
        // Two empty results would compare equal, so the reference must have drawn something.
        ASSERT_GT(want.width, 0) << what;
        EXPECT_EQ(got.width, want.width) << what;
        EXPECT_EQ(got.height, want.height) << what;
        EXPECT_EQ(got.pixels, want.pixels) << what;
        EXPECT_EQ(got.size, want.size) << what;
        EXPECT_EQ(got.lineHeight, want.lineHeight) << what;
    }
}

}  // namespace
}  // namespace vantage::test
