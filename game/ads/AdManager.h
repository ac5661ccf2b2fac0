#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The long-lived publisher manager of the boot scene. Pages report their
// arrival and the player's actions here; a level started on its own has none,
// so callers check `instance` first.
class AdManager : public Component {
    VANTAGE_COMPONENT(AdManager)
public:
    enum class PageType {
        Menu = 0,
        LvlSelection = 1,
        Upgrade = 2,
        InGame = 3,
        LCPage = 4,
        LFPage = 5,
        Pause = 6,
        Settings = 7,
        Store = 8,
        Loading = 9
    };
    enum class Actiontype {
        Launch_Ad = 0,
        Menu_Play = 1,
        LvlSelection_Play = 2,
        Upgrade_Play = 3,
        Lvl_Win = 4,
        Lvl_Fail = 5,
        Pause_Home = 6,
        Pause_Click = 7,
        LC_Next = 8
    };

    static Ref<AdManager> instance;

    void awake() override;
    void onDestroy() override;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);

    static const char* name(PageType page);
    static const char* name(Actiontype action);
};

}  // namespace vantage::game
