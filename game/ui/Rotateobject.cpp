/*
 * Turns the object a little each frame, scaled by the frame time so the speed does not depend on
 * the frame rate. The direction becomes a sign in onEnable, so a change made while active waits
 * for the next activation.
 */
#include "game/ui/Rotateobject.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::game {

void Rotateobject::onEnable() {
    directionmodifier = direction == Direction::anticlockwise ? -1 : 1;
}

void Rotateobject::update() {
    transform().rotate(Vec3(0, 0, 1), speed * float(directionmodifier) * Time::deltaTime(),
                       Space::Self);
}

VANTAGE_REGISTER(Rotateobject, [](auto& t) {
    t.field("speed", &Rotateobject::speed);
    t.field("direction", &Rotateobject::direction);
    t.field("directionmodifier", &Rotateobject::directionmodifier);
})

}  // namespace vantage::game
