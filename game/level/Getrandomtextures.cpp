/*
 * Draws one entry of the material list at random on start and assigns it to the renderer.
 */
#include "game/level/Getrandomtextures.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace vantage::game {

VANTAGE_REGISTER(Getrandomtextures, [](auto& t) {
    t.field("Objtoassignmat", &Getrandomtextures::Objtoassignmat);
    t.field("Allmat", &Getrandomtextures::Allmat);
})

void Getrandomtextures::start() {
    if (!Objtoassignmat || Allmat.empty()) return;
    // The upper bound has to be exclusive: four entries need an index from 0 to 3.
    const auto& chosen = Allmat[size_t(Random::range(0, int(Allmat.size())))];
    if (chosen) Objtoassignmat->material = chosen;
}

}  // namespace vantage::game
