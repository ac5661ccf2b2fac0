#include "game/level/Pausebackkey.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

VANTAGE_REGISTER(Pausebackkey, [](auto&) {})

void Pausebackkey::update() {
    if (!Input::get().backKeyDown() || !UIcontrol::Obj) return;
    UIcontrol& level = *UIcontrol::Obj;
    if (level.Pauseset && level.Pauseset->activeSelf()) {
        level.Hidepauseset();
    } else if (level.Allcontrols && level.Allcontrols->activeInHierarchy()) {
        // Only while the controls are up: not over the end panels or the replay.
        level.Showpauseset();
    }
}

}  // namespace vantage::game
