/*
 * Keeps one table for the whole process of loaders by type and loaded assets by type and name, all
 * held as `shared_ptr<void>`. A request looks in the cache, then runs the type's loader and stores
 * what it gives, so a type's loader must be set before its assets are asked for. The typed
 * templates in the header cast back to the real type.
 */
#include "engine/core/Assets.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace vantage {
namespace {
struct Store {
    std::unordered_map<std::type_index,
                       std::function<LoadResult<std::shared_ptr<void>>(const std::string&)>>
        loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::string root;
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

void Assets::setLoader(std::type_index type, ErasedLoader loader) {
    store().loaders[type] = std::move(loader);
}

Assets::ErasedResult Assets::loadErased(std::type_index type, const std::string& name) {
    auto& s = store();
    const auto key = std::make_pair(type, name);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    // A type with no loader gives a null success, not an error, so `getErased` logs nothing for
    // it.
    if (loader == s.loaders.end()) return std::shared_ptr<void>();
    auto asset = loader->second(name);
    // Errors and nulls are not cached: asking for the same name again runs the loader again.
    if (asset && *asset) s.cache[key] = *asset;
    return asset;
}

std::shared_ptr<void> Assets::getErased(std::type_index type, const std::string& name) {
    auto asset = loadErased(type, name);
    if (!asset) {
        Log::error(asset.error().what());
        return nullptr;
    }
    return *asset;
}

bool Assets::isLoadedErased(std::type_index type, const std::string& name) {
    return store().cache.count(std::make_pair(type, name)) > 0;
}

void Assets::addErased(std::type_index type, const std::string& name, std::shared_ptr<void> a) {
    store().cache[std::make_pair(type, name)] = std::move(a);
}

size_t Assets::releaseUnsharedErased(std::type_index type) {
    auto& cache = store().cache;
    const size_t before = cache.size();
    std::erase_if(cache, [&](const auto& entry) {
        // A count of 1 is the cache's own reference. An asset that one other owner holds counts 2
        // and stays.
        return entry.first.first == type && entry.second.use_count() == 1;
    });
    return before - cache.size();
}

void Assets::clearCache() {
    store().cache.clear();
}

const std::string& Assets::root() {
    auto& s = store();
    // The platform layer sets the root at start; tests get the source tree's.
    if (s.root.empty()) s.root = VANTAGE_ASSET_DIR;
    return s.root;
}

void Assets::setRoot(std::string path) {
    store().root = std::move(path);
}

std::string Assets::path(const std::string& relative) {
    return root() + "/" + relative;
}

}  // namespace vantage
