#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Overlay.h"

namespace vantage::test {
namespace {

float area(const Overlay& o) {
    float sum = 0;
    const auto& v = o.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

TEST(OverlayFill, CoveredAreaFollowsTheFillAmount) {
    for (OverlayFill method :
         {OverlayFill::Horizontal, OverlayFill::Vertical, OverlayFill::Radial360})
        for (int origin : {0, 1, 2, 3})
            for (float amount : {0.0f, 0.1f, 0.3f, 0.5f, 0.625f, 0.9f, 1.0f})
                for (bool clockwise : {true, false}) {
                    // Radial fill is uniform in angle, not area, on a non-square image; use a
                    // square.
                    Overlay o;
                    OverlayImage image = OverlayImage::fromRect({10, 20, 200, 200});
                    image.fill = method;
                    image.fillOrigin = origin;
                    image.fillAmount = amount;
                    image.fillClockwise = clockwise;
                    o.add(image);
                    const float expected = 200 * 200 * amount;
                    // Angular sweep over a square covers a different area than the angle share
                    // except at the eighths; check those exactly and the others loosely.
                    const bool exact =
                        method != OverlayFill::Radial360 || std::fmod(amount * 8, 1.0f) < 1e-4f;
                    EXPECT_NEAR(area(o), expected, exact ? 1.0f : 200 * 200 * 0.08f)
                        << int(method) << " origin " << origin << " amount " << amount;
                }
}

TEST(OverlayFill, HorizontalFillKeepsTheOriginSide) {
    Overlay o;
    OverlayImage image = OverlayImage::fromRect({0, 0, 100, 10});
    image.fill = OverlayFill::Horizontal;
    image.fillAmount = 0.25f;
    image.fillOrigin = 1;  // from the right
    o.add(image);
    float minX = 1e9f;
    for (const auto& v : o.vertices())
        minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 75, 1e-3f);
}

// Quarter and half sweeps turn around the origin corner or edge the right way.
TEST(OverlayFill, RadialSweepsStartAtTheirOrigin) {
    struct Case {
        OverlayFill fill;
        int origin;
        bool clockwise;
        Vec2 inside, outside;  // 0-1 across the image
    };
    const Case cases[] = {
        {OverlayFill::Radial90, 0, true, {0.2f, 0.9f}, {0.9f, 0.2f}},   // from the left edge
        {OverlayFill::Radial90, 0, false, {0.9f, 0.2f}, {0.2f, 0.9f}},  // from the bottom edge
        {OverlayFill::Radial90, 2, true, {0.8f, 0.1f}, {0.1f, 0.8f}},
        {OverlayFill::Radial180, 0, true, {0.1f, 0.4f}, {0.9f, 0.4f}},  // left half first
        {OverlayFill::Radial180, 2, false, {0.1f, 0.6f}, {0.9f, 0.6f}},
        {OverlayFill::Radial360, 2, true, {0.7f, 0.9f}, {0.3f, 0.9f}},  // top, turning right
    };
    for (const Case& c : cases) {
        Overlay o;
        OverlayImage image = OverlayImage::fromRect({0, 0, 1, 1});
        image.fill = c.fill;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = 0.3f;
        o.add(image);
        auto covers = [&](Vec2 p) {
            const auto& v = o.vertices();
            for (size_t i = 0; i + 2 < v.size(); i += 3) {
                const Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
                const float s1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const float s2 = (d.x - b.x) * (p.y - b.y) - (d.y - b.y) * (p.x - b.x);
                const float s3 = (a.x - d.x) * (p.y - d.y) - (a.y - d.y) * (p.x - d.x);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covers(c.inside))
            << int(c.fill) << " origin " << c.origin << " cw " << c.clockwise;
        EXPECT_FALSE(covers(c.outside))
            << int(c.fill) << " origin " << c.origin << " cw " << c.clockwise;
    }
}

TEST(OverlayFill, RadialHalfFromTheBottomClockwiseCoversTheLeftHalf) {
    Overlay o;
    OverlayImage image = OverlayImage::fromRect({0, 0, 100, 100});
    image.fill = OverlayFill::Radial360;
    image.fillAmount = 0.5f;
    o.add(image);
    for (const auto& v : o.vertices())
        EXPECT_LE(v.position.x, 50 + 1e-3f);
}

TEST(OverlaySlice, CornersKeepTheirSizeWhenStretched) {
    auto tex = Texture::fromPixels("t", 128, 128, {});
    Overlay o;
    OverlayImage image = OverlayImage::fromRect({0, 0, 400, 100});
    image.texture = tex;
    image.border = Vec4(40);
    o.add(image);
    ASSERT_EQ(o.vertices().size(), 9u * 6u);
    // The bottom-left cell spans 40 x 40 pixels and a third of the texture.
    const auto& v = o.vertices();
    EXPECT_NEAR(v[2].position.x, 40, 1e-3f);
    EXPECT_NEAR(v[2].position.y, 40, 1e-3f);
    EXPECT_NEAR(v[2].uv.x, 40.0f / 128, 1e-4f);
    // Borders larger than the image shrink together instead of overlapping.
    Overlay small;
    image = OverlayImage::fromRect({0, 0, 40, 40});
    image.texture = tex;
    image.border = Vec4(40);
    small.add(image);
    EXPECT_NEAR(area(small), 40 * 40, 1e-2f);
}

TEST(OverlayBatches, RunsBreakOnlyWhereTheTextureChanges) {
    auto a = Texture::fromPixels("a", 2, 2, {}), b = Texture::fromPixels("b", 2, 2, {});
    Overlay o;
    for (auto t : {a, a, b, a}) {
        OverlayImage image = OverlayImage::fromRect({0, 0, 10, 10});
        image.texture = t;
        o.add(image);
    }
    ASSERT_EQ(o.batches().size(), 3u);
    EXPECT_EQ(o.batches()[0].count, 12u);
    EXPECT_EQ(o.imageCount(), 4u);
}

// A picture with plain margins is drawn as plain sides and a textured middle
// that meet exactly: no pixel column between them is left out or drawn twice.
TEST(OverlayMargins, PlainSidesMeetTheTexturedMiddleWithoutASeam) {
    auto texture = Texture::fromPixels("wide", 4, 2, std::vector<uint8_t>(32, 255));
    texture->margin = 2;
    texture->marginColor = Color(0, 0, 0, 1);
    Overlay o;
    OverlayImage image = OverlayImage::fromRect({-13.7f, 5, 333.3f, 40});
    image.texture = texture;
    image.color = Color(1, 0.5f, 1, 0.5f);
    o.add(image);
    ASSERT_EQ(o.batches().size(), 3u);
    const auto span = [&](size_t b) {
        const Overlay::Batch& batch = o.batches()[b];
        Vec2 x(1e9f, -1e9f);
        for (size_t i = batch.first; i < batch.first + batch.count; ++i)
            x = Vec2(std::min(x.x, o.vertices()[i].position.x),
                     std::max(x.y, o.vertices()[i].position.x));
        return x;
    };
    EXPECT_EQ(o.batches()[0].texture, nullptr);
    EXPECT_EQ(o.batches()[1].texture, texture);
    EXPECT_EQ(o.batches()[2].texture, nullptr);
    EXPECT_EQ(span(0).y, span(1).x);
    EXPECT_EQ(span(1).y, span(2).x);
    EXPECT_NEAR(span(1).x, -13.7f + 333.3f * 0.25f, 1e-3f);
    EXPECT_NEAR(area(o), 333.3f * 40, 0.5f);
    for (size_t b : {0u, 2u})
        for (size_t i = o.batches()[b].first; i < o.batches()[b].first + o.batches()[b].count; ++i)
            EXPECT_EQ(o.vertices()[i].color, Color(0, 0, 0, 0.5f));
}

}  // namespace
}  // namespace vantage::test
