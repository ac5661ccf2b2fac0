/*
 * Switches every level set-up off in awake and then the selected one on, and names the scene a
 * level belongs to by its parity.
 */
#include "game/level/Levelshandler.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

Ref<Levelshandler> Levelshandler::Obj;

VANTAGE_REGISTER(Levelshandler, [](auto& t) {
    t.field("Alllevels", &Levelshandler::Alllevels);
    t.field("Level1players", &Levelshandler::Level1players);
})

void Levelshandler::awake() {
    Obj = this;
    for (const auto& level : Alllevels)
        if (level) level->setActive(false);
    // Levels count from 1 and the list from 0, so level 3 uses entry 2.
    const int index = UIcontrol::Levelselected - 1;
    if (index < 0 || index >= int(Alllevels.size()) || !Alllevels[size_t(index)]) {
        // With no matching entry all set-ups stay off and the scene runs without a population.
        Log::error("level handler: no set-up for level ", UIcontrol::Levelselected, " (",
                   Alllevels.size(), " set-ups)");
        return;
    }
    Alllevels[size_t(index)]->setActive(true);
}

void Levelshandler::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

const char* Levelshandler::sceneOf(int level) {
    return level % 2 == 1 ? "Ingame1" : "Ingame2";
}

}  // namespace vantage::game
