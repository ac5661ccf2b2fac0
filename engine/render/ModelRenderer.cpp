/*
 * Registers three fields and works out a part's final colour from palette and tint.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/core/Registry.h"

namespace vantage {

VANTAGE_REGISTER(ModelRenderer, [](auto& t) {
    t.field("model", &ModelRenderer::model);
    t.field("palette", &ModelRenderer::palette);
    t.field("color", &ModelRenderer::color);
})

Color ModelRenderer::partColor(const ModelPart& part) const {
    Color c = part.color;
    // A slot past the palette's end, such as 2 with two colours, keeps the part's own colour.
    if (part.slot >= 0 && size_t(part.slot) < palette.size()) c = palette[size_t(part.slot)];
    return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
}

}  // namespace vantage
