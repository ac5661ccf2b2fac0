#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace vantage {

// Assets by name (prefabs, clips, sprites, materials...). Each subsystem
// registers a loader for its asset type; loaded assets are cached.
class Assets {
public:
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& name)>;

    template <typename T>
    static void registerLoader(Loader<T> loader) {
        setLoader(typeid(T), [loader = std::move(loader)](const std::string& name) {
            return std::static_pointer_cast<void>(loader(name));
        });
    }
    // Cached asset, loaded on first use; null when no asset has that name.
    template <typename T>
    static std::shared_ptr<T> get(const std::string& name) {
        return std::static_pointer_cast<T>(getErased(typeid(T), name));
    }
    template <typename T>
    static void add(const std::string& name, std::shared_ptr<T> asset) {
        addErased(typeid(T), name, std::move(asset));
    }
    // Drops cached assets (loaders stay).
    static void clearCache();

    // The folder that holds the game's data; VANTAGE_ASSETS overrides it.
    static const std::string& root();
    static void setRoot(std::string path);
    static std::string path(const std::string& relative);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static void setLoader(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<void> getErased(std::type_index type, const std::string& name);
    static void addErased(std::type_index type, const std::string& name, std::shared_ptr<void> a);
};

}  // namespace vantage
