#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Overlay.h"
#include "engine/render/OverlayLayer.h"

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

// A run is marked magnified only when every part shows its texture at least
// as large as it is: the renderer then samples it without choosing mipmaps.
TEST(OverlayBatches, MagnifiedOnlyWhenEveryPartShowsItsTextureLarger) {
    auto texture = Texture::fromPixels("t", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    struct Case {
        const char* name;
        Rect rect;
        Rect uv;
        Vec4 border;
        float borderScale;
        bool magnified;
    };
    const Case cases[] = {
        {"a full-screen wash", {0, 0, 1280, 720}, {0, 0, 1, 1}, Vec4(0), 1, true},
        {"at its size", {0, 0, 64, 32}, {0, 0, 1, 1}, Vec4(0), 1, false},
        {"shrunk one way", {0, 0, 200, 20}, {0, 0, 1, 1}, Vec4(0), 1, false},
        {"a quarter of it, doubled", {0, 0, 64, 32}, {0, 0, 0.5f, 0.5f}, Vec4(0), 1, true},
        {"sliced, corners doubled", {0, 0, 400, 300}, {0, 0, 1, 1}, Vec4(8), 2, true},
        {"sliced, corners halved", {0, 0, 400, 300}, {0, 0, 1, 1}, Vec4(8), 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        OverlayImage image = OverlayImage::fromRect(c.rect);
        image.texture = texture;
        image.uv = c.uv;
        image.border = c.border;
        image.borderScale = c.borderScale;
        o.add(image);
        ASSERT_EQ(o.batches().size(), 1u);
        EXPECT_EQ(o.batches()[0].magnified, c.magnified);
        // One shrunk image in the same run makes the whole run choose mipmaps.
        OverlayImage small = OverlayImage::fromRect({0, 0, 16, 8});
        small.texture = texture;
        Overlay both;
        both.add(image);
        both.add(small);
        ASSERT_EQ(both.batches().size(), 1u);
        EXPECT_FALSE(both.batches()[0].magnified);
    }
}

// The kept interface's texture holds each touched 16-pixel cell exactly once,
// the pieces side by side without overlapping, and is smaller than the screen
// unless the interface covers about all of it.
TEST(OverlayLayerPlan, PiecesHoldEveryTouchedCellOnceInASmallerTexture) {
    constexpr int kW = 1280, kH = 720, kCell = OverlayLayer::kCell;
    struct Case {
        const char* name;
        std::vector<Rect> images;
        bool wholeScreen;
    };
    const Case cases[] = {
        {"nothing on screen", {{-300, -300, 100, 100}}, false},
        {"one panel off the cell grid", {{27, 320, 173, 173}}, false},
        {"corners and a strip",
         {{0, 0, 200, 200}, {1080, 520, 200, 200}, {0, 690, 1280, 30}},
         false},
        // An L where a wider run sits on a narrower one, and a panel sticking off screen.
        {"steps", {{100, 100, 64, 200}, {100, 300, 300, 40}, {1200, 600, 300, 300}}, false},
        {"a wash", {{0, 0, 1280, 720}, {40, 40, 100, 100}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        for (const Rect& r : c.images)
            o.add(OverlayImage::fromRect(r));
        std::vector<size_t> runs(o.batches().size());
        for (size_t i = 0; i < runs.size(); ++i)
            runs[i] = i;
        const OverlayLayer layer = OverlayLayer::plan(o.vertices(), o.batches(), runs, kW, kH);

        // The cells each image touches, on screen.
        std::vector<int> want(size_t(kW / kCell) * (kH / kCell), 0), got(want.size(), 0);
        for (const Rect& r : c.images)
            for (int y = 0; y < kH / kCell; ++y)
                for (int x = 0; x < kW / kCell; ++x)
                    if (float(x * kCell) < r.x + r.width && r.x < float((x + 1) * kCell) &&
                        float(y * kCell) < r.y + r.height && r.y < float((y + 1) * kCell))
                        want[size_t(y * (kW / kCell) + x)] = 1;
        std::vector<uint8_t> used(size_t(layer.width) * size_t(layer.height), 0);
        for (const OverlayLayer::Piece& p : layer.pieces) {
            ASSERT_GE(p.atX, 0);
            ASSERT_GE(p.atY, 0);
            ASSERT_LE(p.atX + p.width, layer.width);
            ASSERT_LE(p.atY + p.height, layer.height);
            ASSERT_TRUE(p.x % kCell == 0 && p.y % kCell == 0 && p.x >= 0 && p.y >= 0);
            ASSERT_TRUE(p.x + p.width <= kW && p.y + p.height <= kH);
            for (int y = p.atY; y < p.atY + p.height; ++y)
                for (int x = p.atX; x < p.atX + p.width; ++x)
                    ASSERT_EQ(used[size_t(y) * size_t(layer.width) + size_t(x)]++, 0)
                        << "two pieces share texels";
            for (int y = p.y / kCell; y < (p.y + p.height) / kCell; ++y)
                for (int x = p.x / kCell; x < (p.x + p.width) / kCell; ++x)
                    ++got[size_t(y * (kW / kCell) + x)];
        }
        if (c.wholeScreen) {
            EXPECT_EQ(layer.width * layer.height, kW * kH);
            continue;
        }
        // Neighbouring cells a triangle's edge only touches may come along;
        // none is missed and none held twice.
        int extra = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_LE(got[i], 1) << "cell " << i << " held twice";
            EXPECT_GE(got[i], want[i]) << "cell " << i << " missed";
            extra += got[i] - want[i];
        }
        int cells = 0;
        for (int w : want)
            cells += w;
        EXPECT_LE(extra, cells / 2 + 2);
        EXPECT_LT(int64_t(layer.width) * layer.height, int64_t(kW) * kH / 2);

        // The quads show each piece's screen pixels from its texels.
        std::vector<Overlay::Vertex> quads;
        layer.quads(quads, layer.width, layer.height);
        ASSERT_EQ(quads.size(), layer.pieces.size() * 6);
        for (size_t i = 0; i < quads.size(); ++i) {
            const OverlayLayer::Piece& p = layer.pieces[i / 6];
            const Vec2 texel = quads[i].uv * Vec2(float(layer.width), float(layer.height));
            EXPECT_NEAR(texel.x - float(p.atX), quads[i].position.x - float(p.x), 1e-3f);
            EXPECT_NEAR(texel.y - float(p.atY), quads[i].position.y - float(p.y), 1e-3f);
        }
    }
}

}  // namespace
}  // namespace vantage::test
