#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vantage {

// One primitive of a composite model, placed relative to the model's origin.
struct ModelPart {
    Primitive primitive = Primitive::Box;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    std::shared_ptr<Material> material;
    Color color = Color::white();
    // Index into the renderer's palette (clothing per look); -1 keeps `color`.
    int slot = -1;

    static void describe(FieldList<ModelPart>& l) {
        l.field("primitive", &ModelPart::primitive)
            .field("position", &ModelPart::position)
            .field("rotation", &ModelPart::rotation)
            .field("scale", &ModelPart::scale)
            .field("material", &ModelPart::material)
            .field("color", &ModelPart::color)
            .field("slot", &ModelPart::slot);
    }
};

// A composite built from primitives (buildings, cars, rifles), loaded by name
// from render/models/<name>.json: {"parts": [{"primitive": "box", ...}]}.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;

    static void describe(FieldList<Model>& l) { l.field("parts", &Model::parts); }
};

}  // namespace vantage
