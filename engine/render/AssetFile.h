#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/SceneLoader.h"

namespace vantage {

// Reads a described asset from render/<folder>/<name>.json. A missing file is
// simply no asset; a bad one is logged with its place and also gives none.
template <typename T>
std::shared_ptr<T> loadDescribedAsset(const std::string& folder, const std::string& name) {
    const std::string path = Assets::path("render/" + folder + "/" + name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    try {
        const Json doc = SceneLoader::readJsonFile(path);
        auto asset = std::make_shared<T>();
        FieldReader reader;
        reader.file = path;
        FieldCodec<T>::read(*asset, doc, reader);
        reader.runDeferred();
        asset->name = name;
        return asset;
    } catch (const LoadError& e) {
        Log::error(e.what());
    } catch (const std::exception& e) {
        Log::error(path, ": ", e.what());
    }
    return nullptr;
}

}  // namespace vantage
