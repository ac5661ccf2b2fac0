#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Switches on the selected level's set-up when the scene is created, before
// anything in the set-ups starts: only that level's population ever runs.
// Keep the set-ups under this object or after it in the scene.
class Levelshandler : public Component {
    VANTAGE_COMPONENT(Levelshandler)
public:
    static Ref<Levelshandler> Obj;
    // The level scene that holds `level`: "Ingame1" for odd levels, "Ingame2"
    // for even ones; every set-up of a scene is in that scene's Levels.
    static const char* sceneOf(int level);

    // Entry i is the set-up of level i + 1.
    std::vector<Ref<GameObject>> Alllevels;
    // Level 1's population, switched on by the tutorial's last step.
    Ref<GameObject> Level1players;

    void awake() override;
    void onDestroy() override;
};

}  // namespace vantage::game
