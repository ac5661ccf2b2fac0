/*
 * Publishes the living pool store through the static Obj from awake until onDestroy, and registers
 * the template fields by name so that they can be set from outside.
 */
#include "game/weapons/Poolmanager.h"

#include "engine/core/Registry.h"

namespace vantage::game {

Ref<Poolmanager> Poolmanager::Obj;

VANTAGE_REGISTER(Poolmanager, [](auto& t) {
    t.field("BulletRifle", &Poolmanager::BulletRifle);
    t.field("Bulletshotgun", &Poolmanager::Bulletshotgun);
    t.field("Bulletsmg", &Poolmanager::Bulletsmg);
    t.field("Bulletsniper", &Poolmanager::Bulletsniper);
    t.field("Muzzleflsheffect", &Poolmanager::Muzzleflsheffect);
    t.field("Hiteffect", &Poolmanager::Hiteffect);
    t.field("Granade1", &Poolmanager::Granade1);
    t.field("Grande2", &Poolmanager::Grande2);
    t.field("Expolosion1", &Poolmanager::Expolosion1);
    t.field("Expolosion2", &Poolmanager::Expolosion2);
})

void Poolmanager::awake() {
    Obj = this;
}

void Poolmanager::onDestroy() {
    // Only the current holder clears the reference. If another store has woken since, Obj already
    // points to that one and must stay.
    if (Obj.get() == this) Obj.reset();
}

}  // namespace vantage::game
