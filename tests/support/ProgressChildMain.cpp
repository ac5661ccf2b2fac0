// One player action on the data folder it is given, through the game's own
// session set-up (level 2 of the shipped scenes): "win" completes the level,
// "buy RIFLE PRICE" buys a rifle. Says "done" once the action has returned,
// then quits, which closes the store. The crash tests kill it at each of its
// writes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppOptions.h"
#include "app/Session.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "support/LevelOptions.h"

int main(int argc, char** argv) {
    using namespace vantage;
    const std::string action = argc > 2 ? argv[2] : "";
    if (!((argc == 3 && action == "win") || (argc == 5 && action == "buy"))) {
        std::fprintf(stderr, "usage: %s DATA_DIR win | DATA_DIR buy RIFLE PRICE\n", argv[0]);
        return 64;
    }
    app::Session session(test::levelOptions(2, 1, argv[1]));
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        session.frame(1.0f / 60.0f);
    if (action == "win") {
        if (!game::UIcontrol::Obj) {
            std::fprintf(stderr, "no level controller\n");
            return 1;
        }
        game::UIcontrol::Obj->ShowLevelComplete();
    } else if (!game::Upgradepage::Purchasegun(std::atoi(argv[3]), std::atoi(argv[4]))) {
        std::fprintf(stderr, "not bought\n");
        return 1;
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
