/*
 * Turns a finger on the stick's background into a movement vector. A press is handled as a drag,
 * so the knob jumps to the finger at once, and release centres it. inputvector links the two
 * halves: the pointer handlers write it, Horizontal and Vertical read it.
 */
#include "game/player/Virtualjoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Tutorial.h"

namespace vantage::game {

VANTAGE_REGISTER(Virtualjoystick,
                 [](auto& t) { t.field("Joystickimage", &Virtualjoystick::Joystickimage); })

void Virtualjoystick::start() {
    Bgimage = getComponent<Image>();
    _Tutorialref = Tutorial::Obj;
}

void Virtualjoystick::centre() {
    inputvector = Vec3(0.0f);
    if (Joystickimage)
        if (auto* knob = Joystickimage->rectTransform()) knob->anchoredPosition = Vec2(0.0f);
}

void Virtualjoystick::onDrag(PointerEventData& event) {
    if (_Tutorialref && _Tutorialref->Disablejoystick) {
        // Centres instead of just returning, so a direction already held does not keep applying.
        centre();
        return;
    }
    RectTransform* background = Bgimage ? Bgimage->rectTransform() : nullptr;
    if (!background) return;
    Vec2 local;
    if (!background->screenPointToLocal(event.position, local, event.camera)) return;
    const Vec2 size = background->size();
    if (size.x <= 0 || size.y <= 0) return;
    const Vec2 p = local / size;
    // With the pivot at bottom right, p.x runs from -1 to 0 and p.y from 0 to 1. The middle (-0.5,
    // 0.5) gives (0, 0), the left edge x = -1.
    inputvector = Vec3(2 * p.x + 1, 0, 2 * p.y - 1);
    // Corners are cut to the unit circle: (1, 0, 1) becomes about (0.71, 0, 0.71), so diagonals
    // are no stronger.
    if (glm::length(inputvector) > 1) inputvector = glm::normalize(inputvector);
    if (Joystickimage)
        if (auto* knob = Joystickimage->rectTransform())
            knob->anchoredPosition = Vec2(inputvector.x * size.x / 2, inputvector.z * size.y / 2);
}

void Virtualjoystick::onPointerDown(PointerEventData& event) {
    onDrag(event);
    if (Tutorial* t = _Tutorialref.get()) t->Done(Tutorial::Action::JoystickPressed);
}

void Virtualjoystick::onPointerUp(PointerEventData&) {
    centre();
}

// Each axis falls back by itself: with the stick straight up, x is 0 and the engine's axis still
// answers here.
float Virtualjoystick::Horizontal() const {
    return inputvector.x != 0 ? inputvector.x : Input::get().getAxis("Horizontal");
}

float Virtualjoystick::Vertical() const {
    return inputvector.z != 0 ? inputvector.z : Input::get().getAxis("Vertical");
}

}  // namespace vantage::game
