#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class MeshRenderer;
struct Material;
}  // namespace vantage

namespace vantage::game {

// Gives a character's body a random material from a list, so a crowd of the
// same template does not look alike.
class Getrandomtextures : public Component {
    VANTAGE_COMPONENT(Getrandomtextures)
public:
    Ref<MeshRenderer> Objtoassignmat;
    std::vector<std::shared_ptr<Material>> Allmat;

    void start() override;
};

}  // namespace vantage::game
