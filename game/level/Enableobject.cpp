/*
 * Switches a camera on and off together with its own object and holds the close button back until
 * a countdown has run out. IsOpened tells that the countdown is running, so it is already false
 * while the panel stays open afterwards.
 */
#include "game/level/Enableobject.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::game {

VANTAGE_REGISTER(Enableobject, [](auto& t) {
    t.field("Closebtn", &Enableobject::Closebtn);
    t.field("Cameraobj", &Enableobject::Cameraobj);
    t.field("timer", &Enableobject::timer);
    t.field("IsOpened", &Enableobject::IsOpened);
})

void Enableobject::onEnable() {
    // Replaces the registered value, so each activation waits the full 5 s whatever the scene
    // stored.
    timer = 5;
    IsOpened = true;
    if (Cameraobj) Cameraobj->setActive(true);
    if (Closebtn) Closebtn->setActive(false);
}

void Enableobject::lateUpdate() {
    if (!IsOpened) return;
    timer -= Time::deltaTime();
    if (timer > 0) return;
    IsOpened = false;
    if (Closebtn) Closebtn->setActive(true);
}

void Enableobject::onDisable() {
    IsOpened = false;
    if (Cameraobj) Cameraobj->setActive(false);
}

}  // namespace vantage::game
