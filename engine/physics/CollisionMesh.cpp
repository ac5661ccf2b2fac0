/*
 * Reads a named collision mesh from JSON into vertex and index lists, and registers that reader
 * with the asset system during static initialisation. A mesh is returned only once its indices
 * pass the check, so a failed load gives null, never a half-filled mesh.
 */
#include "engine/physics/CollisionMesh.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace vantage {

bool CollisionMesh::valid() const {
    // An empty index list passes. With 4 vertices, indices run 0 to 3, so a 4 fails.
    if (indices.size() % 3 != 0) return false;
    for (int i : indices)
        if (i < 0 || size_t(i) >= vertices.size()) return false;
    return true;
}

std::shared_ptr<CollisionMesh> CollisionMesh::load(const std::string& name) {
    const std::string file = Assets::path("collision/" + name + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::error(file, ": collision mesh not found");
        return nullptr;
    }
    try {
        const auto doc = nlohmann::json::parse(in);
        auto mesh = std::make_shared<CollisionMesh>();
        for (const auto& v : doc.at("vertices"))
            mesh->vertices.emplace_back(v.at(0).get<float>(), v.at(1).get<float>(),
                                        v.at(2).get<float>());
        mesh->indices = doc.at("indices").get<std::vector<int>>();
        if (!mesh->valid()) {
            Log::error(file, ": indices out of range or not in triples");
            return nullptr;
        }
        return mesh;
    } catch (const std::exception& e) {
        // Malformed JSON, a missing key or a vertex with fewer than three numbers throws and ends
        // up here.
        Log::error(file, ": bad collision mesh: ", e.what());
        return nullptr;
    }
}

namespace {
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<CollisionMesh>(&CollisionMesh::load);
    return true;
}();
}  // namespace

}  // namespace vantage
