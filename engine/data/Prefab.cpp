#include "engine/data/Prefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

namespace vantage {
namespace {

// Asset names come from data files: keep them inside the assets folder.
bool safeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (char c : name)
        if (c == '\\' || c == '\0') return false;
    return true;
}

std::shared_ptr<Prefab> loadPrefabFile(const std::string& name) {
    if (!safeAssetName(name)) {
        Log::error("prefab name '", name, "' is not a valid asset name");
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->file = Assets::path("prefabs/" + name + ".json");
    try {
        prefab->root = SceneLoader::readJsonFile(prefab->file);
    } catch (const LoadError& e) {
        Log::error("cannot load prefab '", name, "': ", e.what());
        return nullptr;
    }
    if (!prefab->root.is_object()) {
        Log::error(prefab->file, ": /: a prefab is one object entry");
        return nullptr;
    }
    return prefab;
}

const bool kRegistered = [] {
    Assets::registerLoader<Prefab>(loadPrefabFile);
    return true;
}();

}  // namespace

std::shared_ptr<Prefab> Prefab::load(const std::string& name) {
    (void)kRegistered;
    return Assets::get<Prefab>(name);
}

namespace {

// Builds the copy staged, places it, then lets it go live.
GameObject* build(const Prefab& prefab, Transform* parent, const Vec3* position,
                  const Quat* rotation) {
    GameObject* root = nullptr;
    try {
        root = SceneLoader::buildPrefab(prefab);
    } catch (const LoadError& e) {
        Log::error("cannot instantiate '", prefab.name, "': ", e.what());
        return nullptr;
    }
    if (parent) root->transform().setParent(parent, false);
    if (position && rotation) root->transform().setPositionAndRotation(*position, *rotation);
    SceneLoader::commit({root});
    return root;
}

}  // namespace

GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    return build(prefab, parent, &position, &rotation);
}

GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    return build(prefab, parent, nullptr, nullptr);
}

GameObject* instantiate(const std::string& prefabName, Vec3 position, Quat rotation,
                        Transform* parent) {
    auto prefab = Prefab::load(prefabName);
    if (!prefab) return nullptr;
    return instantiate(*prefab, position, rotation, parent);
}

}  // namespace vantage
