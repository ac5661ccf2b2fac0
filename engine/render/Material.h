#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture.h"

namespace vantage {

// How a surface looks. Loaded by name from render/materials/<name>.json,
// e.g. {"color": "#C8553D", "lit": true, "emissive": [1, 0.9, 0.6, 1]}.
struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool lit = true;
    // Alpha-blended, drawn after opaque things, back to front.
    bool transparent = false;
    // Added on top of lighting (lit windows at night); black is none.
    Color emissive = Color::black();

    static void describe(FieldList<Material>& l) {
        l.field("color", &Material::color)
            .field("texture", &Material::texture)
            .field("lit", &Material::lit)
            .field("transparent", &Material::transparent)
            .field("emissive", &Material::emissive);
    }

    // Shared plain lit white surface.
    static std::shared_ptr<Material> defaultMaterial();
};

}  // namespace vantage
