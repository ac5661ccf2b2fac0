/*
 * Registers a loader during static initialisation that fetches models by name from the "models"
 * group.
 */
#include "engine/render/Model.h"

#include "engine/render/AssetFile.h"

namespace vantage {
namespace {
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Model>(
        [](const std::string& name) { return loadDescribedAsset<Model>("models", name); });
    return true;
}();
}  // namespace
}  // namespace vantage
