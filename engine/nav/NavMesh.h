#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SlotList.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace vantage {

class NavAgent;

// What a mesh is baked from: world-space triangles and, per triangle, whether
// agents may walk on it (the rest are obstacles).
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<bool> walkable;
};

// The navigation system: a tiled Detour mesh of the scene's static colliders,
// set up after every scene load, and Detour path queries. The mesh comes from
// assets/nav when a file baked from the same geometry is shipped (named by
// the geometry's key, so changed content finds none and is baked again here),
// else from a Recast bake. Agents move once per frame after lateUpdate, before
// animation (Phase::Animation, early), so the animation sees where they went.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& get();
    static NavMesh* find();

    // The active static colliders: the shipped mesh when one matches, else a
    // bake; false (logged) when nothing walkable.
    bool build();
    bool build(const NavMeshSettings& settings);
    // Always bakes from the active static colliders (the bake tool).
    bool bake(const NavMeshSettings& settings);
    // Bakes from world-space triangles; `walkable` (one flag per triangle, optional)
    // marks candidates for walking, the rest are obstacles.
    bool buildFromGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavMeshSettings& settings,
                           const std::vector<bool>* walkable = nullptr);

    static NavGeometry sceneGeometry();
    // Equal geometry and settings give equal keys; coordinates count to the millimetre.
    static uint64_t keyOf(const NavGeometry& geometry, const NavMeshSettings& settings);
    // Where the mesh of `key` is shipped, under the asset folder.
    static std::string bakedPath(uint64_t key);
    // The mesh as a shipped file holds it, and back; loadData answers why the
    // bytes cannot be used (empty when they were), leaving the mesh as it was.
    std::string saveData() const;
    std::string loadData(std::string_view bytes, uint64_t key, const NavMeshSettings& settings);
    // The key of the geometry the current mesh stands for; 0 without one.
    uint64_t key() const { return key_; }
    bool loadedFromFile() const { return fromFile_; }
    int tileCount() const { return tiles_; }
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
    bool bakeGeometry(const NavGeometry& geometry, const NavMeshSettings& settings, uint64_t key);
    bool loadFile(const std::string& path, uint64_t key, const NavMeshSettings& settings);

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
    int tiles_ = 0;
    uint64_t key_ = 0;
    bool fromFile_ = false;
    SlotList<NavAgent> agents_;
    Engine::HookId hook_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantage
