/*
 * Builds the walkable mesh of a scene with Recast and Detour, answers path and nearest-point
 * queries on it, and moves the registered agents each frame. build() collects static colliders,
 * hashes them with the settings into a key, and loads the baked file of that name or, failing
 * that, bakes tile by tile. Loading and baking both end by installing a mesh with its query and
 * raising the version, which tells agents to plan again. Queries let Detour choose polygons, while
 * the helpers here compute the points on them.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {
namespace {

// Size of the polygon list in findPath(). When a route needs more, Detour returns the part that
// fits, which is then handled as a partial path.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Detour's default query filter accepts a polygon when it has some flag set, so a polygon with
// flags 0 is closed to searches.
constexpr unsigned short kWalkFlag = 1;
// Half sizes of the search box around a point: 4 to each side in x and z, 8 up and down. A point
// with no polygon in that box counts as off the mesh.
const float kSearchExtents[3] = {4.0f, 8.0f, 4.0f};

// Recast's working data, freed however the bake ends.
struct Bake {
    // All start null, so the destructor works after an early return at whatever step the bake had
    // reached.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Bake() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

// Returns false so that a caller can log and leave in one statement.
bool failed(const char* step) {
    Log::error("navigation mesh: ", step, " failed");
    return false;
}

// Any change to how meshes are baked goes here: every shipped mesh then reads
// as stale and is baked again.
constexpr int kBakeVersion = 1;

// The fewest bits that give n distinct values, the smallest power of two not below n: 1 needs 0
// bits, 5 needs 3, and 8 needs 3.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// One tile of the mesh; `data` stays null for a tile with nothing walkable.
std::string bakeTile(rcContext& ctx, const rcConfig& cfg, const float* verts, int nv,
                     const int* tris, const unsigned char* areas, int nt, const NavMeshSettings& s,
                     int tx, int tz, unsigned char*& data, int& size, int& polygons,
                     int& maxPolys) {
    // Returns the name of the step that failed, or an empty string on success. Success with data
    // still null means an empty tile, so the caller has to check both.
    Bake b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return "heightfield";
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas, nt, *b.solid, cfg.walkableClimb))
        return "rasterising";
    // The order matters. The first filter makes low obstacles within climbing height walkable
    // again, and the next two take away ledges and spots with too little headroom; run the other
    // way round, it could restore what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *b.solid, *b.compact))
        return "compact heightfield";
    // The compact form replaces it, so its memory goes back early. The null keeps the destructor
    // from freeing it twice.
    rcFreeHeightField(b.solid);
    b.solid = nullptr;
    // Pulls the walkable area in from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact)) return "erosion";
    // The region step below grows its regions from this distance field, so it has to come first.
    if (!rcBuildDistanceField(&ctx, *b.compact)) return "distance field";
    if (!rcBuildRegions(&ctx, *b.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return "regions";
    b.contours = rcAllocContourSet();
    if (!b.contours ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return "contours";
    // A tile with no walkable ground is normal at the edge of a level, so this is success without
    // data.
    if (b.contours->nconts == 0) return {};
    b.poly = rcAllocPolyMesh();
    if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly))
        return "polygon mesh";
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *b.detail))
        return "detail mesh";
    if (b.poly->npolys == 0) return {};
    // Detour addresses a tile's vertices with 16-bit indices, which sets this ceiling.
    if (b.poly->nverts >= 0xffff) return "too many vertices in a tile; use smaller tiles";
    // Recast leaves the flags for the caller to fill. Without this step every polygon would have
    // flags 0 and no search would find one.
    for (int i = 0; i < b.poly->npolys; ++i)
        b.poly->flags[i] = b.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zero also means no off-mesh connections and no user id, fields that are not set below.
    std::memset(&params, 0, sizeof(params));
    params.verts = b.poly->verts;
    params.vertCount = b.poly->nverts;
    params.polys = b.poly->polys;
    params.polyAreas = b.poly->areas;
    params.polyFlags = b.poly->flags;
    params.polyCount = b.poly->npolys;
    params.nvp = b.poly->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // The agent's sizes in world units, from the settings, and not the cell counts that cfg holds.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour's tile y is the second ground axis, which is z here.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, b.poly->bmin);
    rcVcopy(params.bmax, b.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Allocates data on success, and the caller then owns it until a mesh takes it over.
    if (!dtCreateNavMeshData(&params, &data, &size)) return "Detour data";
    polygons += b.poly->npolys;
    maxPolys = std::max(maxPolys, b.poly->npolys);
    return {};
}

// Detour's own closest-point maths is compiled into the system library, where
// some targets fuse multiply-adds and others do not; a replay must reach the
// same positions everywhere, so the points agents walk from and to are worked
// out here, in code built with contraction off. Detour still picks the polygon.
struct PolyView {
    // Both point into a tile that the mesh owns, so a view is good only while that tile stays
    // loaded.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    const float* vertex(int i) const { return &tile->verts[poly->verts[i] * 3]; }
    const float* detailVertex(const dtPolyDetail& pd, unsigned char k) const {
        // Detail triangles number the polygon's own corners first and the added vertices after
        // them: with 4 corners, k = 5 is the added vertex at vertBase + 1.
        return k < poly->vertCount ? vertex(k)
                                   : &tile->detailVerts[(pd.vertBase + (k - poly->vertCount)) * 3];
    }
};

// Even-odd test: each edge that crosses the line through z to the right of x flips the answer, so
// an odd number of crossings means inside.
bool insidePolygon2D(const PolyView& v, float x, float z) {
    bool inside = false;
    const int n = v.poly->vertCount;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* a = v.vertex(i);
        const float* b = v.vertex(j);
        // The first condition holds only when the ends lie on different sides of z, so b[2] - a[2]
        // is not zero in the division.
        if (((a[2] > z) != (b[2] > z)) && (x < (b[0] - a[0]) * (z - a[2]) / (b[2] - a[2]) + a[0]))
            inside = !inside;
    }
    return inside;
}

// Interpolates the triangle's height at (x, z), or gives nothing when the point is outside. For a
// = (0,0,0), b = (1,0,0), c = (0,2,1) and the point (0.25, 0.5), the weights come to u = 0.5 for c
// and w = 0.25 for b, and the height to 1.
std::optional<float> heightInTriangle(const float* a, const float* b, const float* c, float x,
                                      float z) {
    const float v0x = c[0] - a[0], v0y = c[1] - a[1], v0z = c[2] - a[2];
    const float v1x = b[0] - a[0], v1y = b[1] - a[1], v1z = b[2] - a[2];
    const float v2x = x - a[0], v2z = z - a[2];
    float denom = v0x * v1z - v0z * v1x;
    // Seen from above the triangle is a sliver or a line, and dividing by its area would give
    // nonsense.
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    float u = v1z * v2x - v1x * v2z;
    float w = v0x * v2z - v0z * v2x;
    // The sign depends on the winding. Flipping all three lets one test serve both orders.
    if (denom < 0) {
        denom = -denom;
        u = -u;
        w = -w;
    }
    // The weights are still scaled by denom here, so the division happens once, for a point that
    // is accepted.
    if (u >= 0.0f && w >= 0.0f && (u + w) <= denom) return a[1] + (v0y * u + v1y * w) / denom;
    return std::nullopt;
}

// Closest point of segment ab to (x, z) in the ground plane, as a fraction of ab.
float segmentFraction2D(const float* a, const float* b, float x, float z, float& distSq) {
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float len = abx * abx + abz * abz;
    float t = abx * (x - a[0]) + abz * (z - a[2]);
    // When a and b coincide, t is already 0 and the result is a. Otherwise, for a = (0,0), b =
    // (4,0) and the point (1,3) in x and z, t is 4 / 16 = 0.25 and distSq is 9.
    if (len > 0.0f) t /= len;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = a[0] + t * abx - x, dz = a[2] + t * abz - z;
    distSq = dx * dx + dz * dz;
    return t;
}

// The height of the polygon's detail surface under (x, z), or the height of
// the nearest detail edge when the point falls between triangles.
float surfaceHeight(const PolyView& v, float x, float z, float fallback) {
    // The detail meshes run parallel to the polygon array, so the polygon's offset in it is also
    // the index of its detail.
    const int index = int(v.poly - v.tile->polys);
    const dtPolyDetail& pd = v.tile->detailMeshes[index];
    float best = 3.4e38f;
    // Stays the answer only if the polygon has no detail triangles; otherwise some edge replaces
    // it.
    float height = fallback;
    for (int j = 0; j < pd.triCount; ++j) {
        // Four bytes for each triangle: three vertex numbers and a byte of edge flags, which is
        // not used here.
        const unsigned char* t = &v.tile->detailTris[(pd.triBase + j) * 4];
        const float* p[3] = {v.detailVertex(pd, t[0]), v.detailVertex(pd, t[1]),
                             v.detailVertex(pd, t[2])};
        if (auto h = heightInTriangle(p[0], p[1], p[2], x, z)) return *h;
        for (int k = 0; k < 3; ++k) {
            const float* a = p[k];
            const float* b = p[(k + 1) % 3];
            float d = 0.0f;
            const float f = segmentFraction2D(a, b, x, z, d);
            if (d < best) {
                best = d;
                height = a[1] + (b[1] - a[1]) * f;
            }
        }
    }
    return height;
}

Vec3 closestPointOnPolygon(const PolyView& v, Vec3 p) {
    if (v.poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
        // Two end points: the nearer of them.
        const float* a = v.vertex(0);
        const float* b = v.vertex(1);
        float d = 0.0f;
        const float f = segmentFraction2D(a, b, p.x, p.z, d);
        return Vec3(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f);
    }
    // Inside the outline the ground position is already closest, so only the height changes.
    if (insidePolygon2D(v, p.x, p.z)) return Vec3(p.x, surfaceHeight(v, p.x, p.z, p.y), p.z);
    float best = 3.4e38f;
    Vec3 edge = p;
    const int n = v.poly->vertCount;
    // j trails i by one and starts at the last vertex, so the closing edge is covered too.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* a = v.vertex(j);
        const float* b = v.vertex(i);
        float d = 0.0f;
        const float f = segmentFraction2D(a, b, p.x, p.z, d);
        if (d < best) {
            best = d;
            edge =
                Vec3(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f);
        }
    }
    // The polygon's edge is a straight line between corners, while the detail surface follows the
    // ground more closely, so the height is taken again from there.
    edge.y = surfaceHeight(v, edge.x, edge.z, edge.y);
    return edge;
}

// The polygon under or nearest to p, and our own closest point on it.
bool nearestOnMesh(const dtNavMesh& mesh, const dtNavMeshQuery& query, Vec3 p, dtPolyRef& ref,
                   float out[3]) {
    dtQueryFilter filter;
    // Detour insists on reporting its own closest point; it is dropped in favour of the one
    // computed below.
    float ignored[3];
    ref = 0;
    // Finding no polygon in the box is not an error to Detour, so ref has to be tested as well as
    // the status.
    if (dtStatusFailed(query.findNearestPoly(&p.x, kSearchExtents, &filter, &ref, ignored)) || !ref)
        return false;
    PolyView v;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &v.tile, &v.poly))) return false;
    const Vec3 c = closestPointOnPolygon(v, p);
    out[0] = c.x;
    out[1] = c.y;
    out[2] = c.z;
    return true;
}

}  // namespace

// Detour allocated it, so Detour has to free it. Tiles added with DT_TILE_FREE_DATA go with the
// mesh.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() {
    // Without an engine the object still bakes and answers queries, but nothing moves agents or
    // bakes again by itself.
    if (!Engine::exists()) return;
    Engine& engine = Engine::current();
    hook_ = engine.addHook(
        Phase::Animation, [this] { moveAgents(Time::deltaTime()); }, -100);
    // Re-bake after each scene load; the token keeps a late call from reaching us.
    if (auto* scenes = engine.services().find<SceneManager>()) {
        std::weak_ptr<bool> token = alive_;
        scenes->addSceneLoadedListener([this, token](int, const std::string&) {
            if (!token.expired()) build();
        });
    }
}

NavMesh::~NavMesh() {
    if (hook_ && Engine::exists()) Engine::current().removeHook(hook_);
    // Agents that outlive the mesh forget their registration, so their onDisable() does not come
    // back to a list that is gone.
    for (NavAgent* a : agents_.members())
        a->detach();
}

NavMesh& NavMesh::get() {
    return Engine::current().services().getOrCreate<NavMesh>();
}

// Null when there is no engine or no NavMesh yet, where get() would create one.
NavMesh* NavMesh::find() {
    return Engine::exists() ? Engine::current().services().find<NavMesh>() : nullptr;
}

void NavMesh::clear() {
    // The query holds a pointer to the mesh, so it goes first.
    query_.reset();
    mesh_.reset();
    polygons_ = 0;
    tiles_ = 0;
    key_ = 0;
    fromFile_ = false;
    // Raised even when no mesh follows, so that agents drop paths planned on the old one.
    // attempted_ is left alone, and callers set it themselves.
    ++version_;
}

void NavMesh::ensureBuilt() {
    // Tests for an attempt and not for a mesh; otherwise each replan in a scene where building
    // fails would bake all over again.
    if (!attempted_) build();
}

bool NavMesh::build() {
    return build(settings_);
}

// Works in two passes, because whether any NavWalkable marker exists is known only after all the
// colliders have been seen, and that decides how the triangles are flagged.
NavGeometry NavMesh::sceneGeometry() {
    NavGeometry g;
    bool anyMarker = false;
    std::vector<Collider*> colliders;
    for (Component* c : Engine::current().world().components()) {
        auto* col = dynamic_cast<Collider*>(c);
        if (!col || !col->alive() || !col->isActiveAndEnabled() || col->isTrigger) continue;
        // Only the level itself: not characters, vehicles or the player.
        if (dynamic_cast<CharacterController*>(col) ||
            col->gameObject().getComponentInParent<Rigidbody>())
            continue;
        colliders.push_back(col);
        anyMarker = anyMarker || col->gameObject().getComponentInParent<NavWalkable>() != nullptr;
    }
    for (Collider* col : colliders) {
        const size_t before = g.indices.size();
        col->appendTriangles(g.vertices, g.indices);
        const bool walk =
            !anyMarker || col->gameObject().getComponentInParent<NavWalkable>() != nullptr;
        // One flag for each triangle the collider added: a box that appends 36 indices gets 12.
        // Colliders outside the markers keep their triangles in the geometry, flagged false, so
        // they still block the way.
        g.walkable.insert(g.walkable.end(), (g.indices.size() - before) / 3, walk);
    }
    if (!anyMarker && !colliders.empty())
        Log::info("navigation mesh: no walkable markers; baking all static geometry by slope");
    return g;
}

// Hashes all that shapes the bake into one number that names the baked file. A change to the
// settings, the geometry or kBakeVersion leads to another name, so an old file is simply not
// found.
uint64_t NavMesh::keyOf(const NavGeometry& g, const NavMeshSettings& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Folds bytes in one at a time, so the order of the calls below is part of the key.
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixInt = [&mix](int64_t v) { mix(&v, sizeof(v)); };
    mixInt(kBakeVersion);
    // Rounded to millionths and hashed as integers, so 0.3 enters as 300000 and tiny float
    // differences do not matter.
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb,
                    s.agentMaxSlope, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                    s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
        mixInt(std::llround(double(f) * 1e6));
    mixInt(s.tileSize);
    // Each length goes in ahead of its items, so vertices and indices cannot run together into the
    // same byte stream. A coordinate of 1.2344 is hashed as 1234; values too large or not finite
    // share one marker, as llround has no usable result for them.
    mixInt(int64_t(g.vertices.size()));
    // Millimetres: the same level placed by another compiler or maths library
    // still names the same mesh.
    for (const Vec3& v : g.vertices)
        for (int i = 0; i < 3; ++i)
            mixInt(std::isfinite(v[i]) && std::abs(v[i]) < 1e9f ? std::llround(double(v[i]) * 1e3)
                                                                : INT64_MIN);
    mixInt(int64_t(g.indices.size()));
    for (int i : g.indices)
        mixInt(i);
    for (bool w : g.walkable)
        mixInt(w);
    return h;
}

std::string NavMesh::bakedPath(uint64_t key) {
    char name[32];
    // The key as 16 hex digits padded with zeros, so 255 gives nav/00000000000000ff.nav. That is
    // 24 characters, which fits the buffer.
    std::snprintf(name, sizeof(name), "nav/%016llx.nav", static_cast<unsigned long long>(key));
    return name;
}

bool NavMesh::build(const NavMeshSettings& settings) {
    const NavGeometry g = sceneGeometry();
    if (g.indices.empty()) {
        // Menus and the boot scene have nothing to walk on; that is no error.
        clear();
        // Set after clear() so that ensureBuilt() does not gather the scene again for every agent
        // that plans.
        attempted_ = true;
        settings_ = settings;
        Log::info("navigation mesh: no walkable geometry in this scene");
        return false;
    }
    const uint64_t key = keyOf(g, settings);
    const std::string rel = bakedPath(key);
    const std::string path = Assets::path(rel);
    std::error_code ec;
    // The error_code form does not throw; if the check itself fails it reads as missing, and the
    // level is baked.
    if (std::filesystem::exists(path, ec)) {
        // A file that is there but unusable has logged its reason, and control falls through to
        // the bake.
        if (loadFile(path, key, settings)) return true;
    } else {
        Log::info("navigation mesh: no baked ", rel, " for this level's geometry; baking");
    }
    return bakeGeometry(g, settings, key);
}

// Always bakes, without looking for a file.
bool NavMesh::bake(const NavMeshSettings& settings) {
    const NavGeometry g = sceneGeometry();
    return bakeGeometry(g, settings, keyOf(g, settings));
}

bool NavMesh::loadFile(const std::string& path, uint64_t key, const NavMeshSettings& settings) {
    auto bytes = readRegularFile(path, NavMeshFile::kMaxBytes);
    std::string why;
    if (!bytes)
        why = bytes.error().reason;
    else
        why = loadData(*bytes, key, settings);
    // An empty reason means success, the convention loadData() and bakeTile() share.
    if (!why.empty()) {
        Log::error("navigation mesh: ", path, " cannot be used (", why, "); baking instead");
        return false;
    }
    Log::info("navigation mesh: loaded ", path, " (", polygons_, " polygons, ", tiles_, " tiles)");
    return true;
}

// Assembles the new mesh and query in locals and touches the members only once nothing can fail,
// so a refused file leaves the current mesh in use. Returns the reason for a refusal, or an empty
// string.
std::string NavMesh::loadData(std::string_view bytes, uint64_t key,
                              const NavMeshSettings& settings) {
    NavMeshFile file;
    if (std::string why = file.read(bytes); !why.empty()) return why;
    // The key inside the file counts, not its name, so a renamed or copied file is turned away.
    if (file.key != key) return "baked from other geometry";
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&file.params))) return "Detour refused the mesh";
    int polygons = 0;
    for (const auto& tile : file.tiles) {
        // The mesh will free this block with dtFree, so it must come from dtAlloc; it is a copy
        // because file dies at the end of this function.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
        if (!data) return "out of memory";
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(mesh->addTile(data, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes only when addTile succeeds, so a refused tile is still ours to
            // free.
            dtFree(data);
            return "Detour refused a tile";
        }
        polygons += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // The query can visit up to 4096 search nodes; a search that runs out returns the best partial
    // route. It keeps the mesh's address, which moving the unique_ptr below does not change.
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return "Detour query refused";
    clear();
    attempted_ = true;
    settings_ = settings;
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygons_ = polygons;
    tiles_ = int(file.tiles.size());
    key_ = key;
    fromFile_ = true;
    ++version_;
    return {};
}

std::string NavMesh::saveData() const {
    if (!mesh_) return {};
    return NavMeshFile::of(*mesh_, key_).write();
}

bool NavMesh::buildFromGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                const NavMeshSettings& s, const std::vector<bool>* walkable) {
    // Without a list the flags stay empty, which bakeGeometry() takes as every triangle being a
    // candidate.
    NavGeometry g{vertices, indices, walkable ? *walkable : std::vector<bool>()};
    return bakeGeometry(g, s, keyOf(g, s));
}

bool NavMesh::bakeGeometry(const NavGeometry& g, const NavMeshSettings& s, uint64_t key) {
    // Unlike loadData(), this drops the old mesh at the start, so a failed bake leaves none at all
    // and agents walk straight.
    clear();
    attempted_ = true;
    settings_ = s;
    const std::vector<Vec3>& vertices = g.vertices;
    const std::vector<int>& indices = g.indices;
    const std::vector<bool>* walkable = g.walkable.empty() ? nullptr : &g.walkable;
    const int nv = int(vertices.size());
    const int nt = int(indices.size() / 3);
    if (nt == 0 || indices.size() % 3 != 0) {
        if (nt == 0)
            Log::error("navigation mesh: no geometry to bake");
        else
            Log::error("navigation mesh: index count is not a multiple of 3");
        return false;
    }
    // Recast reads vertices by these indices without checking them, so a bad one has to stop here.
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Log::error("navigation mesh: index ", i, " out of range");
            return false;
        }
    // Reads the vertices as packed floats, three to each. At least one exists, since the indices
    // were found to be in range.
    const float* verts = &vertices[0].x;
    const int* tris = indices.data();

    rcConfig cfg{};
    // The lower limit keeps the divisions below from dividing by zero.
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounds against the agent: height and radius up, climb down. With cells 0.2 high, a height of
    // 1.9 becomes 10 cells and a climb of 0.5 becomes 2, which is 0.4.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, so a size of 8 means an area of 64.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    // A distance below 0.9 cells turns height sampling off; otherwise it is converted from cells
    // to world units.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    // Each tile rasterises a border of cells beyond its edge so regions and
    // erosion agree where neighbouring tiles meet.
    cfg.borderSize = cfg.walkableRadius + 3;
    float bmin[3], bmax[3];
    rcCalcBounds(verts, nv, bmin, bmax);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
    // A tile size of zero or less means one square tile that covers the longer side of the level.
    const int tileCells = s.tileSize > 0 ? s.tileSize : std::max(gridW, gridH);
    cfg.tileSize = tileCells;
    // The border lies on both sides: tiles of 64 cells with a border of 5 rasterise 74 x 74.
    cfg.width = cfg.height = tileCells + 2 * cfg.borderSize;
    // Rounds up, so a partly filled last tile counts: 130 cells in tiles of 64 make (130 + 63) /
    // 64 = 3.
    const int tilesX = (gridW + tileCells - 1) / tileCells;
    const int tilesZ = (gridH + tileCells - 1) / tileCells;
    const int tileBits = bitsFor(tilesX * tilesZ);
    // A Detour polygon reference shares 32 bits between a salt, the tile and the polygon, so the
    // number of tiles has to be limited.
    if (tileBits > 14) {
        Log::error("navigation mesh: ", tilesX, " x ", tilesZ, " tiles; use larger tiles");
        return false;
    }
    const float tileWidth = float(tileCells) * cfg.cs;

    rcContext ctx(false);
    // Everything starts as unwalkable. A triangle outside the list stays that way but is still
    // rasterised, so it acts as an obstacle; a list shorter than the triangles leaves the rest
    // unwalkable too.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    // Slope decides walkability among the walkable candidates.
    for (int t = 0; t < nt; ++t)
        if (!walkable || (size_t(t) < walkable->size() && (*walkable)[t]))
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris + 3 * t, 1,
                                    &areas[size_t(t)]);

    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
    };
    std::vector<Tile> built;
    // Until addTile takes them, the tiles are plain pointers, so every early exit from here on has
    // to free them.
    auto freeBuilt = [&built] {
        for (Tile& t : built)
            dtFree(t.data);
        built.clear();
    };
    int maxPolys = 0, polygons = 0;
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            // The tile's own square grown by the border. With cells of 0.3, tiles of 64 and a
            // border of 5, tile 1 begins at 19.2 - 1.5 = 17.7 from the level's edge.
            tc.bmin[0] = bmin[0] + float(tx) * tileWidth - float(cfg.borderSize) * cfg.cs;
            tc.bmin[1] = bmin[1];
            tc.bmin[2] = bmin[2] + float(tz) * tileWidth - float(cfg.borderSize) * cfg.cs;
            tc.bmax[0] = bmin[0] + float(tx + 1) * tileWidth + float(cfg.borderSize) * cfg.cs;
            tc.bmax[1] = bmax[1];
            tc.bmax[2] = bmin[2] + float(tz + 1) * tileWidth + float(cfg.borderSize) * cfg.cs;
            Tile tile;
            const std::string error = bakeTile(ctx, tc, verts, nv, tris, areas.data(), nt, s, tx,
                                               tz, tile.data, tile.size, polygons, maxPolys);
            if (!error.empty()) {
                freeBuilt();
                return failed(error.c_str());
            }
            // Empty tiles are left out, so the mesh may have gaps in its grid.
            if (tile.data) built.push_back(tile);
        }
    if (built.empty()) {
        Log::error("navigation mesh: nothing walkable");
        return false;
    }
    // Known only after baking, because it depends on the fullest tile. At most 22 bits for tile
    // and polygon leave the 10 salt bits that Detour requires.
    if (tileBits + bitsFor(maxPolys) > 22) {
        freeBuilt();
        Log::error("navigation mesh: too many polygons in a tile (", maxPolys,
                   "); use smaller tiles");
        return false;
    }
    dtNavMeshParams params{};
    // The level's corner without any border, the same origin the tile numbers were counted from.
    rcVcopy(params.orig, bmin);
    params.tileWidth = params.tileHeight = tileWidth;
    // Rounded up to a power of two, so 12 tiles reserve 16 places.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << bitsFor(maxPolys);
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        freeBuilt();
        return failed("Detour mesh");
    }
    for (size_t i = 0; i < built.size(); ++i)
        if (dtStatusFailed(
                mesh->addTile(built[i].data, built[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // The tiles before i belong to the mesh and are freed with it; the refused one and
            // those after it are still ours. Calling freeBuilt() here would free the first ones
            // twice.
            for (size_t j = i; j < built.size(); ++j)
                dtFree(built[j].data);
            return failed("Detour tile");
        }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return failed("Detour query");
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygons_ = polygons;
    tiles_ = int(built.size());
    key_ = key;
    // clear() raised the version as well, so it goes up twice. Agents only compare for a
    // difference.
    ++version_;
    return true;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
    // Nothing comes back without a mesh, or when no polygon lies within kSearchExtents of p.
    if (!query_) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3];
    if (!nearestOnMesh(*mesh_, *query_, p, ref, nearest)) return std::nullopt;
    return Vec3(nearest[0], nearest[1], nearest[2]);
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    // Emptied before anything can fail, so false never leaves an old route behind.
    corners.clear();
    if (!query_) return false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!nearestOnMesh(*mesh_, *query_, from, startRef, start)) return false;
    if (!nearestOnMesh(*mesh_, *query_, to, endRef, end)) {
        // Far off the mesh: head for the closest point we can find near the start.
        return false;
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    // First a corridor of polygons from start to end; the corners are drawn through it further
    // down.
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &count,
                                        kMaxPathPolys)) ||
        count == 0)
        return false;
    // Detour counts a route that falls short as a success, and only its last polygon shows it.
    // Moving the end onto that polygon keeps the last corner within the corridor.
    if (polys[count - 1] != endRef) {
        // Partial path: stop at the reachable point closest to the goal.
        PolyView v;
        if (dtStatusSucceed(mesh_->getTileAndPolyByRef(polys[count - 1], &v.tile, &v.poly))) {
            const Vec3 c = closestPointOnPolygon(v, Vec3(end[0], end[1], end[2]));
            end[0] = c.x;
            end[1] = c.y;
            end[2] = c.z;
        }
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    // Pulls the corridor tight into corners. The first is the start point on the mesh, so an agent
    // slightly off it walks onto it first.
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, count, straight, flags, refs, &n,
                                                kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    return !corners.empty();
}

void NavMesh::addAgent(NavAgent& agent) {
    agents_.add(agent);
}

void NavMesh::removeAgent(NavAgent& agent) {
    agents_.remove(agent);
}

void NavMesh::moveAgents(float dt) {
    // An agent's move may disable others; those are skipped.
    agents_.forEach([dt](NavAgent& a) {
        if (a.isActiveAndEnabled()) a.step(dt);
    });
}

}  // namespace vantage
