#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace vantage {

class GameObject;
class Transform;

// A parsed prefab file: one object entry with its children, built on demand.
struct Prefab {
    std::string name;
    std::string file;
    Json root;

    // Loaded (once, then cached) from assets/prefabs/<name>.json; a missing
    // or malformed file is a LoadError.
    static LoadResult<std::shared_ptr<Prefab>> load(const std::string& name);
};

// Builds a live copy of the prefab; null (with a log line) if its data is bad.
GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* instantiate(const std::string& prefabName, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

}  // namespace vantage
