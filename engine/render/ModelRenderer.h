#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Model.h"

namespace vantage {

// Draws a composite model. Parts with a palette slot take their colour from
// `palette`, so one model serves many looks (clothing colours, car paint).
class ModelRenderer : public Component {
    VANTAGE_COMPONENT(ModelRenderer)
public:
    std::shared_ptr<Model> model;
    std::vector<Color> palette;
    Color color = Color::white();  // tints every part

    Color partColor(const ModelPart& part) const;
};

}  // namespace vantage
