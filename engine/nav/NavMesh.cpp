#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vantage {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;
const float kSearchExtents[3] = {4.0f, 8.0f, 4.0f};

// Recast's working data, freed however the bake ends.
struct Bake {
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

bool failed(const char* step) {
    Log::error("navigation mesh: ", step, " failed");
    return false;
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() {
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
    for (NavAgent* a : agents_)
        a->detach();
}

NavMesh& NavMesh::get() {
    return Engine::current().services().getOrCreate<NavMesh>();
}

NavMesh* NavMesh::find() {
    return Engine::exists() ? Engine::current().services().find<NavMesh>() : nullptr;
}

void NavMesh::clear() {
    query_.reset();
    mesh_.reset();
    polygons_ = 0;
    ++version_;
}

void NavMesh::ensureBuilt() {
    if (!attempted_) build();
}

bool NavMesh::build() {
    return build(settings_);
}

bool NavMesh::build(const NavMeshSettings& settings) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<bool> walkable;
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
        const size_t before = indices.size();
        col->appendTriangles(vertices, indices);
        const bool walk =
            !anyMarker || col->gameObject().getComponentInParent<NavWalkable>() != nullptr;
        walkable.insert(walkable.end(), (indices.size() - before) / 3, walk);
    }
    if (!anyMarker && !colliders.empty())
        Log::info("navigation mesh: no walkable markers; baking all static geometry by slope");
    return buildFromGeometry(vertices, indices, settings, &walkable);
}

bool NavMesh::buildFromGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                const NavMeshSettings& s, const std::vector<bool>* walkable) {
    clear();
    attempted_ = true;
    settings_ = s;
    const int nv = int(vertices.size());
    const int nt = int(indices.size() / 3);
    if (nt == 0 || indices.size() % 3 != 0) {
        if (nt == 0)
            Log::error("navigation mesh: no geometry to bake");
        else
            Log::error("navigation mesh: index count is not a multiple of 3");
        return false;
    }
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Log::error("navigation mesh: index ", i, " out of range");
            return false;
        }
    const float* verts = &vertices[0].x;
    const int* tris = indices.data();

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Bake b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return failed("heightfield");
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    // Slope decides walkability among the walkable candidates.
    std::vector<int> candidates;
    for (int t = 0; t < nt; ++t)
        if (!walkable || (size_t(t) < walkable->size() && (*walkable)[t])) candidates.push_back(t);
    for (int t : candidates) {
        unsigned char a = RC_NULL_AREA;
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris + 3 * t, 1, &a);
        areas[t] = a;
    }
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *b.solid, cfg.walkableClimb))
        return failed("rasterising");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *b.solid, *b.compact))
        return failed("compact heightfield");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact)) return failed("erosion");
    if (!rcBuildDistanceField(&ctx, *b.compact)) return failed("distance field");
    if (!rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("regions");
    b.contours = rcAllocContourSet();
    if (!b.contours ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return failed("contours");
    b.poly = rcAllocPolyMesh();
    if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly))
        return failed("polygon mesh");
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *b.detail))
        return failed("detail mesh");
    if (b.poly->npolys == 0) {
        Log::error("navigation mesh: nothing walkable");
        return false;
    }
    if (b.poly->nverts >= 0xffff) {
        Log::error("navigation mesh: too many vertices (", b.poly->nverts,
                   "); use a larger cell size");
        return false;
    }
    for (int i = 0; i < b.poly->npolys; ++i)
        b.poly->flags[i] = b.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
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
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, b.poly->bmin);
    rcVcopy(params.bmax, b.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return failed("Detour data");
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failed("Detour mesh");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return failed("Detour query");
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygons_ = b.poly->npolys;
    ++version_;
    return true;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
    if (!query_) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, kSearchExtents, &filter, &ref, nearest)) ||
        !ref)
        return std::nullopt;
    return Vec3(nearest[0], nearest[1], nearest[2]);
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(
            query_->findNearestPoly(&from.x, kSearchExtents, &filter, &startRef, start)) ||
        !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, kSearchExtents, &filter, &endRef, end)) ||
        !endRef) {
        // Far off the mesh: head for the closest point we can find near the start.
        return false;
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &count,
                                        kMaxPathPolys)) ||
        count == 0)
        return false;
    if (polys[count - 1] != endRef) {
        // Partial path: stop at the reachable point closest to the goal.
        query_->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, count, straight, flags, refs, &n,
                                                kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    return !corners.empty();
}

void NavMesh::addAgent(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavMesh::removeAgent(NavAgent& agent) {
    std::erase(agents_, &agent);
}

void NavMesh::moveAgents(float dt) {
    const auto agents = agents_;  // an agent's move may disable others
    for (NavAgent* a : agents)
        if (std::find(agents_.begin(), agents_.end(), a) != agents_.end() &&
            a->isActiveAndEnabled())
            a->step(dt);
}

}  // namespace vantage
