/*
 * Registers by name the four fields that choose what is drawn: geometry, surface and tint.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Registry.h"

namespace vantage {

VANTAGE_REGISTER(MeshRenderer, [](auto& t) {
    t.field("primitive", &MeshRenderer::primitive);
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
})

}  // namespace vantage
