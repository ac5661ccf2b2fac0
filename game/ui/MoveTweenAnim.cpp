#include "game/ui/MoveTweenAnim.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace vantage::game {
namespace {

// Interface elements carry a RectTransform; their slide runs in parent space.
bool isInterfaceElement(const GameObject& g) {
    return g.getComponent<RectTransform>() != nullptr;
}

}  // namespace

void MoveTweenAnim::onEnable() {
    // A flag, not a zero test: a panel authored at its parent's origin is
    // recorded too.
    if (!recorded_) {
        _InitialPosition = transform().localPosition();
        recorded_ = true;
    }
    Tweens& tweens = Tweens::get();
    tweens.stopTweens(gameObject());
    // Always from the recorded place, not wherever a cut-off slide left it.
    transform().setLocalPosition(_InitialPosition);

    const Vec3 world = transform().position();
    TweenParams p{.time = moveTime,
                  .delay = moveDelay,
                  .isLocal = isInterfaceElement(gameObject()),
                  .easeType = tweenType};
    switch (_moveMode) {
        case eMOVE_MODE::Up:
            p.y = world.y + defaultValue;
            break;
        case eMOVE_MODE::Down:
            p.y = world.y - defaultValue;
            break;
        case eMOVE_MODE::Left:
            p.x = world.x - defaultValue;
            break;
        case eMOVE_MODE::Right:
            p.x = world.x + defaultValue;
            break;
    }
    tweens.moveFrom(gameObject(), p);
}

VANTAGE_REGISTER(MoveTweenAnim, [](auto& t) {
    t.field("_moveMode", &MoveTweenAnim::_moveMode);
    t.field("moveTime", &MoveTweenAnim::moveTime);
    t.field("moveDelay", &MoveTweenAnim::moveDelay);
    t.field("defaultValue", &MoveTweenAnim::defaultValue);
    t.field("_InitialPosition", &MoveTweenAnim::_InitialPosition);
    t.field("tweenType", &MoveTweenAnim::tweenType);
})

}  // namespace vantage::game
