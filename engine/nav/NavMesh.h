#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace vantage {

class NavAgent;

// The navigation system: a Recast mesh baked from the scene's static
// colliders (rebuilt after every scene load) and Detour path queries. Agents
// move once per frame after lateUpdate, before animation (Phase::Animation,
// early), so the animation sees where they went.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& get();
    static NavMesh* find();

    // Bakes from the active static colliders; false (logged) when nothing walkable.
    bool build();
    bool build(const NavMeshSettings& settings);
    // Bakes from world-space triangles; `walkable` (one flag per triangle, optional)
    // marks candidates for walking, the rest are obstacles.
    bool buildFromGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavMeshSettings& settings,
                           const std::vector<bool>* walkable = nullptr);
    void clear();
    // Bakes from the scene once if nothing was ever baked (agents ask for it).
    void ensureBuilt();
    bool ready() const { return query_ != nullptr; }
    // Changes on every bake; agents re-plan when it does.
    uint64_t version() const { return version_; }
    int polygonCount() const { return polygons_; }
    const NavMeshSettings& settings() const { return settings_; }

    // Straight-path corners from `from` to `to` (or to the nearest reachable
    // point); the last corner is the path's end. False when no path starts at `from`.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    std::optional<Vec3> nearestPoint(Vec3 p) const;

    // Agent side.
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void moveAgents(float dt);

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    NavMeshSettings settings_;
    uint64_t version_ = 0;
    bool attempted_ = false;
    int polygons_ = 0;
    std::vector<NavAgent*> agents_;
    Engine::HookId hook_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantage
