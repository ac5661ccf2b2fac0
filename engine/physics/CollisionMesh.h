#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

// Triangles for a mesh collider, as an asset by name:
// assets/collision/<name>.json = {"vertices": [[x, y, z], ...], "indices": [i, ...]}.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    // Null (with a log line) when the file is missing or bad.
    static std::shared_ptr<CollisionMesh> load(const std::string& name);
    // False when an index is out of range or the count is not a multiple of 3.
    bool valid() const;
};

}  // namespace vantage
