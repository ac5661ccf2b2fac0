#include "engine/render/OcclusionCuller.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vantage::test {
namespace {

constexpr int kCells = 160, kRows = 90;
constexpr float kNear = 0.3f;

struct View {
    Vec3 eye;
    Vec3 euler;  // degrees, as a transform's
    float fov = 60.0f;

    Mat4 viewProjection() const {
        const Mat4 world = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(quatFromEuler(euler));
        // Looks down -Z, as the renderer's cameras do.
        const Mat4 view = glm::inverse(world * glm::scale(Mat4(1.0f), Vec3(1, 1, -1)));
        return glm::perspective(glm::radians(fov), 16.0f / 9.0f, kNear, 1000.0f) * view;
    }
};

Mat4 place(Vec3 position, Vec3 scale, float yaw = 0) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(quatFromEuler(Vec3(0, yaw, 0))) *
           glm::scale(Mat4(1.0f), scale);
}

const Vec3 kLo(-0.5f), kHi(0.5f);

OcclusionCuller cullerOver(const View& view, const std::vector<Mat4>& occluders) {
    OcclusionCuller culler;
    culler.begin(view.viewProjection(), view.eye, kNear, kCells, kRows);
    for (const Mat4& m : occluders)
        culler.addOccluder(m, kLo, kHi);
    return culler;
}

TEST(OcclusionCuller, HidesOnlyWhatAWallCoversWhole) {
    // The eye at the origin looking along -Z (a camera's forward is +Z, the
    // view flips it) at a wall 20 m wide, 10 m high, 20 m away.
    const View ahead{Vec3(0), Vec3(0, 180, 0)};
    const Mat4 wall = place(Vec3(0, 0, -20), Vec3(20, 10, 1));
    struct Case {
        const char* what;
        std::vector<Mat4> occluders;
        Mat4 box;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the wall", {wall}, place(Vec3(0, 0, -40), Vec3(2)), true},
        {"behind it but peeking past its side", {wall}, place(Vec3(20.5f, 0, -40), Vec3(2)), false},
        {"behind it, above its top", {wall}, place(Vec3(0, 12, -40), Vec3(2)), false},
        {"in front of it", {wall}, place(Vec3(0, 0, -10), Vec3(2)), false},
        {"the wall itself", {wall}, wall, false},
        {"flat on the wall's far side", {wall}, place(Vec3(0, 0, -20.6f), Vec3(4, 4, 0.1f)), true},
        {"with nothing in front", {}, place(Vec3(0, 0, -40), Vec3(2)), false},
        {"behind a mirrored wall",
         {place(Vec3(0, 0, -20), Vec3(-20, 10, 1))},
         place(Vec3(0, 0, -40), Vec3(2)),
         true},
        {"behind a wall turned away",
         {place(Vec3(0, 0, -20), Vec3(20, 10, 1), 180)},
         place(Vec3(0, 0, -40), Vec3(2)),
         true},
        // A wall along the view from behind the eye: the near plane cuts it.
        {"behind a wall the eye stands beside",
         {place(Vec3(2, 0, -20), Vec3(1, 10, 50))},
         place(Vec3(10, 0, -20), Vec3(2)),
         true},
        {"wholly beside the view", {}, place(Vec3(100, 0, -20), Vec3(2)), true},
        {"wholly before the near plane", {}, place(Vec3(0, 0, -0.1f), Vec3(0.05f)), true},
        {"reaching past the near plane", {wall}, place(Vec3(0, 0, 0), Vec3(1)), false},
        // The eye inside a box sees none of its faces: it hides nothing.
        {"behind a box round the eye",
         {place(Vec3(0), Vec3(5))},
         place(Vec3(0, 0, -40), Vec3(2)),
         false},
    };
    for (const Case& c : cases) {
        const OcclusionCuller culler = cullerOver(ahead, c.occluders);
        EXPECT_EQ(culler.hidden(c.box, kLo, kHi), c.hidden) << c.what;
    }
}

TEST(OcclusionCuller, APlaneHidesOnlyFromAbove) {
    // A ground 100 m across, drawn from its top alone, as planes are.
    const Mat4 ground = place(Vec3(0, 0, -50), Vec3(100, 1, 100));
    const Vec3 lo(-0.5f, 0, -0.5f), hi(0.5f, 0, 0.5f);
    const Mat4 below = place(Vec3(0, -3, -30), Vec3(2)), above = place(Vec3(0, 3, -30), Vec3(2));
    struct Case {
        const char* what;
        View view;
        const Mat4& box;
        bool hidden;
    };
    const Case cases[] = {
        {"under it, seen from above", {Vec3(0, 10, 0), Vec3(30, 180, 0)}, below, true},
        {"on it, seen from above", {Vec3(0, 10, 0), Vec3(30, 180, 0)}, above, false},
        {"on it, seen from below", {Vec3(0, -10, 0), Vec3(-30, 180, 0)}, above, false},
        {"under it, seen from below", {Vec3(0, -10, 0), Vec3(-30, 180, 0)}, below, false}};
    for (const Case& c : cases) {
        OcclusionCuller culler;
        culler.begin(c.view.viewProjection(), c.view.eye, kNear, kCells, kRows);
        culler.addOccluder(ground, lo, hi, true);
        EXPECT_EQ(culler.hidden(c.box, kLo, kHi), c.hidden) << c.what;
    }
}

TEST(OcclusionCuller, CellsHoldTheFarthestDepthTheOccluderHasInThem) {
    // A wall seen square on at 20 m: every covered cell holds its distance.
    const View ahead{Vec3(0), Vec3(0, 180, 0)};
    const OcclusionCuller square = cullerOver(ahead, {place(Vec3(0, 0, -20), Vec3(200, 200, 1))});
    EXPECT_NEAR(square.depthAt(kCells / 2, kRows / 2), 19.5f, 0.01f);
    EXPECT_NEAR(square.depthAt(0, 0), 19.5f, 0.01f);
    // A floor seen slanting: each cell holds the distance of its farthest
    // corner, where the floor's top (y = 0) is seen through it.
    const View down{Vec3(0, 10, 0), Vec3(30, 180, 0)};
    const OcclusionCuller floor = cullerOver(down, {place(Vec3(0, -0.5f, -50), Vec3(400, 1, 200))});
    const Mat4 viewProjection = down.viewProjection(), unproject = glm::inverse(viewProjection);
    auto seenAt = [&](float x, float y) {
        const Vec2 ndc(x / kCells * 2 - 1, y / kRows * 2 - 1);
        const Vec4 a = unproject * Vec4(ndc, -1, 1), b = unproject * Vec4(ndc, 1, 1);
        const Vec3 from = Vec3(a) / a.w, to = Vec3(b) / b.w;
        const Vec3 hit = from + (to - from) * (from.y / (from.y - to.y));
        return (viewProjection * Vec4(hit, 1.0f)).w;
    };
    int covered = 0;
    for (int y = 0; y < kRows; y += 7)
        for (int x = 0; x < kCells; x += 13) {
            const float held = floor.depthAt(x, y);
            if (std::isinf(held)) continue;
            ++covered;
            float farthest = 0;
            for (int corner = 0; corner < 4; ++corner)
                farthest = std::max(farthest, seenAt(float(x + corner % 2), float(y + corner / 2)));
            EXPECT_GE(held, farthest * 0.9999f) << "cell " << x << ", " << y;
            EXPECT_LE(held, farthest * 1.001f) << "cell " << x << ", " << y;
        }
    EXPECT_GT(covered, 50);
    EXPECT_TRUE(std::isinf(floor.depthAt(kCells / 2, kRows - 1))) << "the sky is covered";
}

// The sky is drawn over what `uncovered` gives: every open cell once, no
// covered one.
TEST(OcclusionCuller, UncoveredPiecesTileTheOpenCellsOnce) {
    const View view{Vec3(0, 15, 0), Vec3(12, 180, 0)};
    std::vector<Mat4> occluders;
    for (int i = 0; i < 12; ++i)
        occluders.push_back(place(Vec3(float(i % 4) * 25 - 40, 8, -30 - float(i / 4) * 30),
                                  Vec3(12, 16 + float(i % 3) * 10, 12), float(i) * 10));
    const OcclusionCuller culler = cullerOver(view, occluders);
    std::vector<Vec2> pieces;
    culler.uncovered(pieces);
    ASSERT_EQ(pieces.size() % 6, 0u);
    std::vector<int> drawn(size_t(kCells * kRows), 0);
    for (size_t i = 0; i < pieces.size(); i += 6) {
        const Vec2 lo = (pieces[i] + 1.0f) * 0.5f * Vec2(kCells, kRows);
        const Vec2 hi = (pieces[i + 2] + 1.0f) * 0.5f * Vec2(kCells, kRows);
        for (int y = int(std::lround(lo.y)); y < int(std::lround(hi.y)); ++y)
            for (int x = int(std::lround(lo.x)); x < int(std::lround(hi.x)); ++x)
                ++drawn[size_t(y * kCells + x)];
    }
    int open = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCells; ++x) {
            const bool isOpen = std::isinf(culler.depthAt(x, y));
            open += isOpen;
            EXPECT_EQ(drawn[size_t(y * kCells + x)], isOpen ? 1 : 0) << "cell " << x << ", " << y;
        }
    // Buildings against the sky: both kinds of cell are there.
    EXPECT_GT(open, kCells * kRows / 10);
    EXPECT_LT(open, kCells * kRows * 9 / 10);
    EXPECT_LT(pieces.size() / 6, size_t(open)) << "runs are not joined";
}

// Ray from `from` along `to - from` against a placed box: the parameter where
// it enters, or a negative one when it misses.
float entry(const Mat4& inverse, Vec3 from, Vec3 to) {
    const Vec3 o = Vec3(inverse * Vec4(from, 1.0f)), d = Vec3(inverse * Vec4(to - from, 0.0f));
    float t0 = -1e30f, t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < kLo[a] || o[a] > kHi[a]) return -1;
            continue;
        }
        float n = (kLo[a] - o[a]) / d[a], f = (kHi[a] - o[a]) / d[a];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
    }
    return t0 <= t1 ? t0 : -1;
}

// Random streets of random boxes seen from a rooftop, wide and through a
// scope: no point of a box found hidden may be in sight. A point is in sight
// when it is inside the view and the ray to it does not first go in through
// an occluder's face past the near plane.
TEST(OcclusionCuller, NothingFoundHiddenIsInSight) {
    int hidden = 0, tested = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        auto between = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(random);
        };
        const View view{Vec3(between(-5, 5), between(8, 25), 0),
                        Vec3(between(10, 35), 180 + between(-20, 20), 0),
                        seed % 2 == 0 ? 8.0f : 60.0f};
        std::vector<Mat4> occluders, inverses;
        for (int i = 0; i < 40; ++i) {
            const Vec3 size(between(4, 20) * (i % 7 == 0 ? -1.0f : 1.0f), between(3, 40),
                            between(4, 20));
            occluders.push_back(
                place(Vec3(between(-60, 60), std::abs(size.y) / 2, between(-160, -5)), size,
                      between(0, 90)));
        }
        // A roof under the eye, cut by the near plane.
        occluders.push_back(place(view.eye - Vec3(0, 1.5f, 0), Vec3(30, 1, 30)));
        for (const Mat4& m : occluders)
            inverses.push_back(glm::inverse(m));
        const OcclusionCuller culler = cullerOver(view, occluders);
        const Mat4 viewProjection = view.viewProjection();
        for (int i = 0; i < 300; ++i) {
            const Mat4 box =
                glm::translate(Mat4(1.0f),
                               Vec3(between(-60, 60), between(0, 30), between(-170, -5))) *
                glm::mat4_cast(quatFromEuler(Vec3(between(0, 360), between(0, 360), 0))) *
                glm::scale(Mat4(1.0f), Vec3(between(0.3f, 4), between(0.3f, 4), between(0.3f, 4)));
            ++tested;
            if (!culler.hidden(box, kLo, kHi)) continue;
            bool inView = false;
            constexpr int kSteps = 4;
            for (int face = 0; face < 6; ++face)
                for (int u = 0; u <= kSteps; ++u)
                    for (int v = 0; v <= kSteps; ++v) {
                        Vec3 local;
                        local[face / 2] = face % 2 ? 0.5f : -0.5f;
                        local[(face / 2 + 1) % 3] = float(u) / kSteps - 0.5f;
                        local[(face / 2 + 2) % 3] = float(v) / kSteps - 0.5f;
                        const Vec3 point = Vec3(box * Vec4(local, 1.0f));
                        const Vec4 clip = viewProjection * Vec4(point, 1.0f);
                        if (clip.w < kNear || std::abs(clip.x) > clip.w ||
                            std::abs(clip.y) > clip.w)
                            continue;  // out of sight anyway
                        inView = true;
                        // Where the ray crosses the near plane, as a share of the way.
                        const float nearShare = kNear / clip.w;
                        bool covered = false;
                        for (size_t k = 0; k < occluders.size() && !covered; ++k) {
                            const float t = entry(inverses[k], view.eye, point);
                            covered = t >= nearShare && t < 0.999f;
                        }
                        ASSERT_TRUE(covered)
                            << "seed " << seed << ", box " << i << ": a point at " << point.x
                            << ", " << point.y << ", " << point.z << " is in sight";
                    }
            hidden += inView;
        }
    }
    // The streets hide a fair share of what is in view: the check is not empty.
    EXPECT_GT(hidden, tested / 10);
}

}  // namespace
}  // namespace vantage::test
