/*
 * Shared helpers that animate pop-ups in, toggle objects and attach click handlers. Both entry
 * moves stop running tweens and restore the resting state before animating towards it; a null
 * object is ignored there and in show.
 */
#include "game/rewards/PopupMotion.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace vantage::game::PopupMotion {

void slideIn(GameObject* panel, Vec3 rest, char axis, float distance) {
    if (!panel) return;
    Tweens& tweens = Tweens::get();
    // Reopening in mid-slide must not take the half-way position as the place to end.
    tweens.stopTweens(*panel);
    panel->transform().setLocalPosition(rest);
    TweenParams p{.time = 0.4f, .isLocal = true, .easeType = Ease::Spring, .ignoreTimeScale = true};
    // Only 'x' selects the horizontal move: rest 0 with distance -1000 starts at x = -1000. Other
    // values move along y.
    if (axis == 'x')
        p.x = rest.x + distance;
    else
        p.y = rest.y + distance;
    tweens.moveFrom(*panel, p);
}

void growIn(GameObject* object, float time, float delay) {
    if (!object) return;
    Tweens& tweens = Tweens::get();
    tweens.stopTweens(*object);
    object->transform().setLocalScale({1, 1, 1});
    tweens.scaleFrom(*object, {.x = 0,
                               .y = 0,
                               .time = time,
                               .delay = delay,
                               .isLocal = true,
                               .easeType = Ease::Spring,
                               .ignoreTimeScale = true});
}

void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

void onClick(GameObject& object, std::function<void()> fn) {
    if (auto* button = object.getComponent<Button>()) button->onClick.addListener(std::move(fn));
}

}  // namespace vantage::game::PopupMotion
