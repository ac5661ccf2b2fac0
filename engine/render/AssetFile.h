#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Registry.h"

namespace vantage {

// Reads a described asset from render/<folder>/<name>.json. A missing file is
// simply no asset (null); a bad one is a LoadError.
template <typename T>
LoadResult<std::shared_ptr<T>> loadDescribedAsset(const std::string& folder,
                                                  const std::string& name) {
    const std::string path = Assets::path("render/" + folder + "/" + name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::shared_ptr<T>();
    return catchLoadError([&] {
        const Json doc = readJsonFile(path).value();
        auto asset = std::make_shared<T>();
        FieldReader reader;
        reader.file = path;
        FieldCodec<T>::read(*asset, doc, reader);
        reader.runDeferred();
        asset->name = name;
        return asset;
    });
}

}  // namespace vantage
