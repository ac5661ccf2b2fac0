/*
 * Registers the material loader during static initialisation and makes the default material on
 * first use; later calls share that instance, so changing it affects all its users.
 */
#include "engine/render/Material.h"

#include "engine/render/AssetFile.h"

namespace vantage {
namespace {
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Material>(
        [](const std::string& name) { return loadDescribedAsset<Material>("materials", name); });
    return true;
}();
}  // namespace

std::shared_ptr<Material> Material::defaultMaterial() {
    static const auto m = [] {
        auto made = std::make_shared<Material>();
        made->name = "default";
        return made;
    }();
    return m;
}

}  // namespace vantage
