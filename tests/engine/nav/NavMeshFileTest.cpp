/*
 * Checks that a baked navigation mesh gives the same route after a round trip through bytes, and
 * that a build falls back to baking when a stored mesh cannot serve. The fixture makes a scene
 * under an Engine and points the asset root at a temporary folder. The first test loads saved
 * bytes directly. The others write bytes, intact or damaged, under the name the next build will
 * look up, rebuild, and then judge by the loaded-from-file flag, the log text and a path that must
 * bend round a wall.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempDir.h"

namespace vantage::test {
namespace {

// The by-value start point doubles as a cursor: each leg runs from it to the next corner, then it
// moves there. A list that repeats the start as its first corner only adds a leg of zero, and an
// empty list gives 0.
float pathLength(Vec3 from, const std::vector<Vec3>& corners) {
    float length = 0;
    for (const Vec3& c : corners) {
        length += glm::length(c - from);
        from = c;
    }
    return length;
}

// Ground with a wall across the middle; the assets folder is a fresh one.
class NavMeshFileTest : public ::testing::Test {
protected:
    Engine engine;
    TempDir dir;
    std::string previousRoot;
    GameObject* wall = nullptr;
    NavMeshSettings settings;

    void SetUp() override {
        previousRoot = Assets::root();
        Assets::setRoot(dir.str());
        GameObject* ground = GameObject::create("Ground");
        // A box 1 m high centred at y = -0.5 has its top at y = 0, the height the path queries
        // use.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {20, 1, 20};
        ground->addComponent<NavWalkable>();
        wall = GameObject::create("Wall");
        wall->transform().setPosition({0, 1, 0});
        // Spans x from -6 to 6 on ground that reaches 10, so a 4 m strip is left at each end.
        wall->addComponent<BoxCollider>()->size = {12, 2, 0.5f};
        settings.tileSize = 16;  // several tiles, so paths cross tile edges
    }
    // The asset root and log capture outlive a test, and this runs even when an ASSERT has ended
    // the body early.
    void TearDown() override {
        Log::setCapture(false);
        Assets::setRoot(previousRoot);
    }
    std::vector<Vec3> path() const {
        std::vector<Vec3> corners;
        NavMesh::get().findPath({0, 0, -5}, {0, 0, 5}, corners);
        return corners;
    }
    // Bakes and returns the mesh as a shipped file holds it.
    std::string baked() {
        EXPECT_TRUE(NavMesh::get().bake(settings));
        return NavMesh::get().saveData();
    }
    // The file name comes from the scene as it stands now and from the settings, not from the
    // bytes. Damaged bytes therefore still land where the next build looks, as long as neither has
    // changed in between.
    void ship(const std::string& bytes) {
        dir.write(NavMesh::bakedPath(NavMesh::keyOf(NavMesh::sceneGeometry(), settings)), bytes);
    }
};

TEST_F(NavMeshFileTest, TiledMeshRoutesRoundTheWallTheSameBakedOrLoaded) {
    for (int tileSize : {0, 16}) {
        SCOPED_TRACE(tileSize);
        settings.tileSize = tileSize;
        NavMesh& nav = NavMesh::get();
        const std::string data = baked();
        // A tile size of 0 has to give a single tile, and 16 several.
        EXPECT_EQ(nav.tileCount() > 1, tileSize > 0);
        const auto bakedPath = path();
        ASSERT_GT(bakedPath.size(), 2u);
        // Going round the corner at x = 6 costs about 7.65 m on each side of the wall plus 0.5 m
        // along its end, near 15.8 m in all.
        EXPECT_GT(pathLength({0, 0, -5}, bakedPath), 14.0f);  // straight through would be 10

        EXPECT_EQ(nav.loadData(data, nav.key(), settings), "");
        EXPECT_TRUE(nav.loadedFromFile());
        EXPECT_EQ(path(), bakedPath);
    }
}

TEST_F(NavMeshFileTest, ShippedMeshIsUsedUntilTheGeometryChanges) {
    ship(baked());
    // Switched on only after the bake, so the captured text comes from the builds below.
    Log::setCapture(true);
    NavMesh& nav = NavMesh::get();
    ASSERT_TRUE(nav.build(settings));
    EXPECT_TRUE(nav.loadedFromFile());
    EXPECT_NE(Log::takeCaptured().find("loaded"), std::string::npos);

    // A wall 1 cm over names other geometry: no file for it, so it is baked.
    wall->transform().setPosition({0.01f, 1, 0});
    ASSERT_TRUE(nav.build(settings));
    EXPECT_FALSE(nav.loadedFromFile());
    EXPECT_NE(Log::takeCaptured().find("no baked nav/"), std::string::npos);
    EXPECT_GT(path().size(), 2u);
}

TEST_F(NavMeshFileTest, UnusableShippedMeshIsLoggedAndBakedInstead) {
    const std::string good = baked();
    dtMeshHeader tile;
    constexpr size_t kFileHeader = 48, kTileStart = kFileHeader + 4;
    std::memcpy(&tile, good.data() + kTileStart, sizeof(tile));
    // Detour lays out a tile as header, vertices, polygons, links, detail meshes, detail vertices
    // and detail triangles. The header takes 100 bytes and a vertex 12, so with 10 vertices the
    // first polygon would start at 52 + 100 + 120 = 272.
    const size_t firstPoly = kTileStart + 100 + 12 * size_t(tile.vertCount);
    // Overwrites a few bytes in a fresh copy, so length and all other fields stay valid and each
    // case fails for its own reason.
    auto changed = [&](size_t at, const void* bytes, size_t n) {
        std::string s = good;
        std::memcpy(s.data() + at, bytes, n);
        return s;
    };
    const size_t firstDetail = firstPoly + sizeof(dtPoly) * size_t(tile.polyCount) +
                               sizeof(dtLink) * size_t(tile.maxLinkCount);
    dtPolyDetail detail;
    std::memcpy(&detail, good.data() + firstDetail, sizeof(detail));
    const size_t firstTriangles = firstDetail +
                                  sizeof(dtPolyDetail) * size_t(tile.detailMeshCount) +
                                  12 * size_t(tile.detailVertCount) + 4 * size_t(detail.triBase);
    std::string noBoundary = good;
    // The fourth byte of a Detour detail triangle holds its edge flags. Clearing it for every
    // triangle of the first polygon leaves no edge marked as boundary.
    for (int t = 0; t < detail.triCount; ++t)
        noBoundary[firstTriangles + 4 * size_t(t) + 3] = 0;
    const uint8_t none = 0;
    const uint16_t far = 0xffff;
    const float beyond = 3e18f;
    // Written over the polygon count, 24 bytes into the tile header.
    const int32_t huge = 1 << 30;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a navigation mesh"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"another format", changed(0, "XNAV", 4), "not a navigation mesh"},
        {"other geometry's key", changed(8, "\x01\x02", 2), "other geometry"},
        {"polygon vertex out of range", changed(firstPoly + 4, &far, 2), "vertex out of range"},
        {"tile count beyond its data", changed(kTileStart + 24, &huge, 4), "count out of range"},
        // Each of these once passed the checks and crashed Detour's nearest point.
        {"polygon without detail triangles",
         changed(firstDetail + offsetof(dtPolyDetail, triCount), &none, 1),
         "without a boundary edge"},
        {"detail triangles without a boundary edge", noBoundary, "without a boundary edge"},
        {"vertex beyond the world", changed(kTileStart + 100, &beyond, 4), "beyond the world"},
        {"trailing bytes", good + "x", "after the last tile"},
        {"too large", std::string(NavMeshFile::kMaxBytes + 1, '\0'), "larger than"},
    };
    NavMesh& nav = NavMesh::get();
    Log::setCapture(true);
    // The scene stays the same, so each case replaces the file of the one before. The build must
    // still succeed, by baking.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship(c.bytes);
        ASSERT_TRUE(nav.build(settings));
        EXPECT_FALSE(nav.loadedFromFile());
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("cannot be used"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_GT(path().size(), 2u);
    }
    // Not a regular file: a folder where the mesh should be.
    const std::string rel = NavMesh::bakedPath(nav.key());
    // The last case left a file under this name, which has to go before a folder can take its
    // place.
    std::filesystem::remove(dir.file(rel));
    std::filesystem::create_directories(dir.file(rel));
    ASSERT_TRUE(nav.build(settings));
    EXPECT_FALSE(nav.loadedFromFile());
    EXPECT_NE(Log::takeCaptured().find("is a folder"), std::string::npos);
}

}  // namespace
}  // namespace vantage::test
