#include <gtest/gtest.h>

#include <vector>

#include "engine/render/HiddenFaces.h"
#include "tests/support/FaceCheck.h"

namespace vantage::test {
namespace {

AxisBox centred(Vec3 centre, Vec3 size) {
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// A small building as the city builds them: a slab, a body standing on it,
// window bands 5 cm proud of the body, pillars half sunk in it, a roof cap;
// beside it a crate on the slab and a box sunk half into the body.
std::vector<AxisBox> building() {
    std::vector<AxisBox> b = {
        centred({0, 0.09f, 0}, {40, 0.18f, 30}), centred({0, 7.68f, 0}, {16, 15, 14}),
        centred({0, 15.43f, 0}, {16.4f, 0.5f, 14.4f}), centred({14, 0.78f, 0}, {1.2f, 1.2f, 1.2f}),
        centred({-8, 5, 3}, {2, 2, 2})};
    for (int s = 0; s < 5; ++s)
        b.push_back(centred({0, 0.18f + float(s) * 3 + 1.6f, 0}, {16.1f, 1.5f, 14.1f}));
    for (float x : {-4.0f, 4.0f})
        for (float z : {-7.0f, 7.0f})
            b.push_back(centred({x, 7.68f, z}, {0.9f, 15, 0.2f}));
    return b;
}

float areaOf(const std::vector<FacePiece>& pieces, int axis, float sign) {
    float sum = 0;
    for (const FacePiece& p : pieces)
        if (p.axis == axis && p.sign == sign) sum += (p.hi.x - p.lo.x) * (p.hi.y - p.lo.y);
    return sum;
}

// Nothing in sight is cut away, on the building and on each box alone.
TEST(HiddenFaces, EveryFaceInSightIsKept) {
    const std::vector<AxisBox> city = building();
    const FaceArea all = checkVisiblePieces(city, 24);
    EXPECT_LT(all.kept, all.faces * 0.6) << "the covered faces should go";
    for (const AxisBox& alone : city) {
        const FaceArea one = checkVisiblePieces({alone}, 4);
        EXPECT_NEAR(one.kept, one.faces, one.faces * 1e-4) << "a box alone keeps every face";
    }
}

// What is covered goes, what shows stays, and small cuts are not made.
TEST(HiddenFaces, CoveredPartsOfFacesGo) {
    const std::vector<AxisBox> city = building();
    std::vector<const AxisBox*> all;
    for (const AxisBox& b : city)
        all.push_back(&b);
    auto piecesOf = [&](size_t index) {
        std::vector<FacePiece> out;
        visiblePieces(city[index], all, out);
        return out;
    };
    struct Case {
        const char* what;
        size_t box;
        int axis;
        float sign, area, within;
    };
    const float seams = 2.0f;  // pieces share a centimetre along their seams
    const Case cases[] = {
        {"body top under the roof", 1, 1, 1, 0, 0},
        {"body bottom on the slab", 1, 1, -1, 0, 0},
        // Six strips below, between and above the five bands.
        {"body side between the bands", 1, 0, 1, 14 * 7.5f, seams * 2},
        {"band top: the ledge round the body", 5, 1, 1, 16.1f * 14.1f - 16 * 14, seams},
        {"band side whole, pillars not cut out", 5, 2, 1, 16.1f * 1.5f, 0},
        {"roof bottom: the overhang", 2, 1, -1, 16.4f * 14.4f - 16 * 14, seams},
        {"slab top less the body, not the crate", 0, 1, 1, 40 * 30 - 16 * 14, seams},
        {"crate bottom on the slab", 3, 1, -1, 0, 0},
        {"pillar back inside the body", 10, 2, 1, 0, 0},
        {"sunk box's inner face", 4, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(areaOf(piecesOf(c.box), c.axis, c.sign), c.area, c.within + 1e-3f);
    }
}

// The unit quad under a piece's model lands on the piece, facing out of it.
TEST(HiddenFaces, QuadModelsPutTheQuadOnItsPiece) {
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {-1.0f, 1.0f}) {
            SCOPED_TRACE(axis * 2 + int(sign > 0));
            const FacePiece p{axis, sign, 2.5f, {1, -3}, {4, 1}};
            const Mat4 m = quadModel(p);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f)}) {
                const Vec3 w(m * Vec4(corner, 0, 1));
                EXPECT_FLOAT_EQ(w[axis], 2.5f);
                EXPECT_TRUE(w[u] == 1 || w[u] == 4) << w[u];
                EXPECT_TRUE(w[v] == -3 || w[v] == 1) << w[v];
            }
            // The quad's front (-Z, wound so) turns to the piece's outside, unmirrored.
            const Vec3 front = glm::mat3(m) * Vec3(0, 0, -1);
            EXPECT_GT(front[axis] * sign, 0);
            EXPECT_GT(glm::determinant(glm::mat3(m)), 0);
        }
}

// Only boxes square to the axes have a world box.
TEST(HiddenFaces, WorldBoxOnlyForSquareTurns) {
    AxisBox b;
    const Mat4 turned = glm::translate(Mat4(1.0f), Vec3(1, 2, 3)) *
                        glm::mat4_cast(quatFromEuler(Vec3(0, 90, 0))) *
                        glm::scale(Mat4(1.0f), Vec3(2, 4, 6));
    ASSERT_TRUE(axisBoxOf(turned, b));
    EXPECT_NEAR(b.lo.x, -2, 1e-4f);
    EXPECT_NEAR(b.hi.z, 4, 1e-4f);
    EXPECT_NEAR(b.hi.y, 4, 1e-4f);
    EXPECT_FALSE(axisBoxOf(glm::mat4_cast(quatFromEuler(Vec3(0, 30, 0))), b));
    EXPECT_FALSE(axisBoxOf(glm::scale(Mat4(1.0f), Vec3(1, 0, 1)), b));
}

}  // namespace
}  // namespace vantage::test
