/*
 * Loads the menu and keeps the figures its weapon page shows, then loads two level scenes and
 * holds the player's rifles against them, index by index. The page's list sets the length and
 * order the other lists must share, so entry i means the same rifle in each. Damage is compared
 * with the player's own table, the rest with the shooter component on the rifle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/GenericShooter_Assault.h"
#include "game/weapons/genericShooter.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The weapon page's figures and the rifles in play both come from the rifle
// list; what the page shows must be what the level does.
TEST(RifleListTest, TheWeaponPageShowsWhatEachRifleDoesInPlay) {
    Engine engine;
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Menu")), "");
    ASSERT_TRUE(Upgradepage::Obj);
    // Copied, so the figures stay at hand while the level scenes are loaded below.
    const std::vector<Upgradepage::Weapons> shown = Upgradepage::Obj->UpgradeWeapons;
    const size_t rifles = Upgradepage::Obj->Allguns.size();
    EXPECT_GE(rifles, 8u);
    EXPECT_LE(rifles, 23u);  // the ownership text
    EXPECT_EQ(shown.size(), rifles);
    EXPECT_EQ(Upgradepage::Obj->Bikescosts.size(), rifles);
    EXPECT_EQ(Upgradepage::Obj->Gunnames.size(), rifles);
    EXPECT_EQ(Upgradepage::Obj->Bikescosts.at(0), 0);  // the rifle every player owns
    // Every other rifle is earned, and each has a name of its own.
    for (size_t i = 1; i < Upgradepage::Obj->Bikescosts.size(); ++i)
        EXPECT_GT(Upgradepage::Obj->Bikescosts[i], 0) << i;
    const auto& names = Upgradepage::Obj->Gunnames;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(names[i], names[j]) << i << " and " << j;
    for (size_t i = 0; i < rifles; ++i)
        EXPECT_TRUE(Upgradepage::Obj->Allguns[i]) << "turntable model " << i;

    for (const char* scene : {"Ingame1", "Ingame2"}) {
        SCOPED_TRACE(scene);
        // Selected before the load, so the scene starts up with its level already chosen.
        UIcontrol::Levelselected = std::string(scene) == "Ingame1" ? 1 : 4;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(scene)), "");
        ASSERT_TRUE(playercontroller::Obj);
        const playercontroller& player = *playercontroller::Obj;
        // These stop the test on a mismatch because the loop below indexes both lists up to the
        // page's count.
        ASSERT_EQ(player.Allguns.size(), rifles);
        ASSERT_EQ(player.WeaponDamagevalues.size(), rifles);
        int withShooter = 0, assault = 0;
        for (size_t i = 0; i < rifles; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].Damage, player.WeaponDamagevalues[i]);
            GameObject* rifle = player.Allguns[i].get();
            ASSERT_NE(rifle, nullptr);
            // Generic, so one body serves both shooter types. The type a rifle lacks comes in as
            // null and is skipped, and each one found adds to the count that must equal the number
            // of rifles.
            const auto check = [&](const auto* shooter) {
                if (!shooter) return;
                ++withShooter;
                EXPECT_EQ(shown[i].Bullets, shooter->ammoToReload);
                // Power is damage per second, rounded to the nearest whole number: damage 50 with
                // a delay of 1.5 s gives 33.3, shown as 33.
                EXPECT_EQ(shown[i].Powervalue,
                          int(std::lround(float(shown[i].Damage) / shooter->DelayForShoot)));
                EXPECT_TRUE(shooter->fireSound) << "a rifle that fires in silence";
                EXPECT_TRUE(shooter->reloadSound);
            };
            check(rifle->getComponent<genericShooter>());
            check(rifle->getComponent<GenericShooter_Assault>());
            if (rifle->getComponent<GenericShooter_Assault>()) ++assault;
        }
        EXPECT_EQ(withShooter, int(rifles));  // every rifle has its controller
        EXPECT_GE(assault, 2);
    }
}

}  // namespace
}  // namespace vantage::game
