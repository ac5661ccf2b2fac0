#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vantage {

// Draws a mesh (an asset by name, or a primitive) with a material, tinted by `color`.
class MeshRenderer : public Component {
    VANTAGE_COMPONENT(MeshRenderer)
public:
    Primitive primitive = Primitive::Box;
    std::shared_ptr<Mesh> mesh;  // wins over `primitive` when set
    std::shared_ptr<Material> material;
    Color color = Color::white();

    std::shared_ptr<Mesh> resolvedMesh() const { return mesh ? mesh : Mesh::primitive(primitive); }
    const Material& resolvedMaterial() const {
        return material ? *material : *Material::defaultMaterial();
    }
};

}  // namespace vantage
