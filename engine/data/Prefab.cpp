/*
 * Turns a prefab name into a parsed file and a parsed file into live objects. A loader registered
 * with Assets during static initialization does the reading, and Prefab::load goes through Assets
 * to reach it. Every instantiate call ends in one build step that creates the copy staged,
 * attaches and poses it, and only then commits it.
 */
#include "engine/data/Prefab.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

namespace vantage {
namespace {

// Asset names come from data files: keep them inside the assets folder.
bool safeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: for "a/" start becomes 2, the size, and the
    // empty last part is refused. "a//b" fails the same way.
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

// No file by that name is no asset; a file that is there must be usable.
LoadResult<std::shared_ptr<Prefab>> loadPrefabFile(const std::string& name) {
    // A null prefab means there is no such asset, which callers report in their own words; a
    // LoadError means the file exists but cannot be used.
    if (!safeAssetName(name)) return std::shared_ptr<Prefab>();
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->file = Assets::path("prefabs/" + name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(prefab->file, ec)) return std::shared_ptr<Prefab>();
    auto root = readJsonFile(prefab->file);
    if (!root) return root.error();
    if (!root->is_object()) return LoadError(prefab->file, "", "a prefab is one object entry");
    prefab->root = std::move(*root);
    return prefab;
}

// The bool exists only so that its initializer runs the registration.
const bool kRegistered = [] {
    Assets::registerLoader<Prefab>(loadPrefabFile);
    return true;
}();

}  // namespace

LoadResult<std::shared_ptr<Prefab>> Prefab::load(const std::string& name) {
    (void)kRegistered;
    // Here a null prefab becomes an error, so callers that get a value can dereference it without
    // another check.
    auto prefab = Assets::load<Prefab>(name);
    if (prefab && !*prefab)
        return LoadError(Assets::path("prefabs/" + name + ".json"), "",
                         "unknown prefab '" + name + "'");
    return prefab;
}

namespace {

// Builds the copy staged, places it, then lets it go live.
GameObject* build(const Prefab& prefab, Transform* parent, const Vec3* position,
                  const Quat* rotation) {
    auto built = SceneLoader::buildPrefab(prefab);
    if (!built) {
        Log::error("cannot instantiate '", prefab.name, "': ", built.error().what());
        return nullptr;
    }
    GameObject* root = *built;
    // The parent comes first, keeping the prefab root's local values; setPositionAndRotation then
    // sets a world pose, which a later change of parent would disturb. Without a pose the prefab's
    // own transform stands, relative to the parent.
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
    if (!prefab) {
        Log::error("cannot instantiate '", prefabName, "': ", prefab.error().what());
        return nullptr;
    }
    return instantiate(**prefab, position, rotation, parent);
}

}  // namespace vantage
