#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/LoadError.h"

namespace vantage {

// Assets by name (prefabs, clips, sprites, materials...). Each subsystem
// registers a loader for its asset type; loaded assets are cached. A loader
// reading a data file returns a LoadResult: null for "no such asset", a
// LoadError for a file that is there but cannot be used.
class Assets {
public:
    template <typename T>
    using Loader = std::function<LoadResult<std::shared_ptr<T>>(const std::string& name)>;

    template <typename T>
    static void registerLoader(Loader<T> loader) {
        setLoader(typeid(T), [loader = std::move(loader)](const std::string& name) -> ErasedResult {
            auto r = loader(name);
            if (!r) return r.error();
            return std::static_pointer_cast<void>(*r);
        });
    }
    // For assets made in code, which cannot fail.
    template <typename T, typename F>
    requires std::is_convertible_v<std::invoke_result_t<F, const std::string&>, std::shared_ptr<T>>
    static void registerLoader(F make) {
        registerLoader<T>(Loader<T>([make = std::move(make)](const std::string& name) {
            return LoadResult<std::shared_ptr<T>>(make(name));
        }));
    }
    // Cached asset, loaded on first use; null when no asset has that name or
    // its file cannot be used (logged with file, place and reason).
    template <typename T>
    static std::shared_ptr<T> get(const std::string& name) {
        return std::static_pointer_cast<T>(getErased(typeid(T), name));
    }
    // The same, with the reason when the asset's file cannot be used.
    template <typename T>
    static LoadResult<std::shared_ptr<T>> load(const std::string& name) {
        auto r = loadErased(typeid(T), name);
        if (!r) return r.error();
        return std::static_pointer_cast<T>(*r);
    }
    // Whether the asset is loaded now; asking loads nothing.
    template <typename T>
    static bool isLoaded(const std::string& name) {
        return isLoadedErased(typeid(T), name);
    }
    template <typename T>
    static void add(const std::string& name, std::shared_ptr<T> asset) {
        addErased(typeid(T), name, std::move(asset));
    }
    // Drops cached assets (loaders stay).
    static void clearCache();
    // Drops the cached assets of one type that nothing else holds any more;
    // each loads again if asked for. How many went.
    template <typename T>
    static size_t releaseUnshared() {
        return releaseUnsharedErased(typeid(T));
    }

    // The folder that holds the game's data, chosen by the platform layer
    // (engine/platform/AssetDir); the source tree's until it does.
    static const std::string& root();
    static void setRoot(std::string path);
    static std::string path(const std::string& relative);

private:
    using ErasedResult = LoadResult<std::shared_ptr<void>>;
    using ErasedLoader = std::function<ErasedResult(const std::string&)>;
    static void setLoader(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<void> getErased(std::type_index type, const std::string& name);
    static ErasedResult loadErased(std::type_index type, const std::string& name);
    static size_t releaseUnsharedErased(std::type_index type);
    static bool isLoadedErased(std::type_index type, const std::string& name);
    static void addErased(std::type_index type, const std::string& name, std::shared_ptr<void> a);
};

}  // namespace vantage
