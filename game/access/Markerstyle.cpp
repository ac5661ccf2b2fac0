/*
 * Works out a character's kind from the parts on its body, shows the matching shape and tints that
 * shape's meshes. Kind is the index into Shapes and both palettes, so their orders must agree. The
 * whole choice is made again on enable and whenever applyAll runs.
 */
#include "game/access/Markerstyle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AIproperties.h"
#include "game/ai/Hostagefunctionality.h"
#include "game/ai/Shootfunctionality.h"
#include "game/controls/Controlsettings.h"

namespace vantage::game {

VANTAGE_REGISTER(Markerstyle, [](auto& t) {
    t.field("Shapes", &Markerstyle::Shapes);
    t.field("Colours", &Markerstyle::Colours);
    t.field("Safecolours", &Markerstyle::Safecolours);
})

void Markerstyle::onEnable() {
    apply();
}

Markerstyle::Kind Markerstyle::kind() const {
    const Transform* up = transform().parent();
    const AIproperties* ai = up ? up->gameObject().getComponentInParent<AIproperties>() : nullptr;
    if (!ai) return Enemy;
    const GameObject& body = ai->gameObject();
    // The first match wins: a hostage taker with a bomb is a Taker, and a bomb carrier who shoots
    // is a Bomber.
    if (const auto* h = body.getComponent<Hostagefunctionality>();
        h && h->_Currentplayertype == Hostagetplayertype::Gangster)
        return Taker;
    if (ai->_Extracarryobjects == Extraobjecttype::Bomb) return Bomber;
    // The spawner takes the shooter part away from a character meant not to fire.
    if (body.getComponent<Shootfunctionality>()) return Shooter;
    return Enemy;
}

Color Markerstyle::colourOf(Kind k) const {
    const auto& palette = Controlsettings::on(Controlsettings::Colourblind) ? Safecolours : Colours;
    // A palette too short for the kind gives white instead of a read past its end.
    return size_t(k) < palette.size() ? palette[size_t(k)] : Color::white();
}

void Markerstyle::apply() {
    const Kind k = kind();
    // Goes through every shape, so that the one of an earlier kind is switched off.
    for (size_t i = 0; i < Shapes.size(); ++i)
        if (GameObject* shape = Shapes[i].get()) shape->setActive(i == size_t(k));
    if (size_t(k) >= Shapes.size() || !Shapes[size_t(k)]) return;
    const Color c = colourOf(k);
    for (MeshRenderer* part : Shapes[size_t(k)]->getComponentsInChildren<MeshRenderer>(true))
        part->color = c;
}

void Markerstyle::applyAll() {
    // Without an engine there are no markers to repaint; later ones read the palette in onEnable.
    if (!Engine::exists()) return;
    for (Component* c : Engine::current().world().components())
        if (auto* m = dynamic_cast<Markerstyle*>(c)) m->apply();
}

}  // namespace vantage::game
