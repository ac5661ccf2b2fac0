/*
 * Plays levels 2 and 3 up to their final kill and times the wait from that shot to the completed
 * level. Each pass loads the scene into a new engine, picks the farthest enemy with a clear line
 * from the camera and kills the others through CheckHealth. The rifle's own firer then shoots the
 * survivor, and frames are stepped until UIcontrol reports completion. The game time spent must
 * not exceed six seconds, and the Finalbullet in the world must have struck that same enemy.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/AIproperties.h"
#include "game/level/Finalbullet.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60;

// The aim point is the torso box's centre taken through the torso's transform. Without a box it
// falls back to the torso's origin, and without a torso to 1.3 above the enemy's position.
Vec3 chestOf(const AIproperties& enemy) {
    GameObject* torso = enemy.gameObject().child("Hips/Torso");
    if (!torso) return enemy.transform().position() + Vec3(0, 1.3f, 0);
    auto* box = torso->getComponent<BoxCollider>();
    return torso->transform().transformPoint(box ? box->center : Vec3(0.0f));
}

// From the last shot to the level-complete panel, in the shipped levels, with
// the farthest enemy in the open as the last kill: the worst case of the
// replay's bullet, which speeds up by a fixed rule. The replay's round ends
// in that body, not in the street beyond it.
TEST(BulletCamTimeTest, LastShotToPanelWithinSixSecondsAtTheShippedRanges) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(70, kFrame);
        playercontroller* player = playercontroller::Obj.get();
        genericShooter* rifle = genericShooter::myScript.get();
        ASSERT_TRUE(player && player->mycamera && rifle && rifle->rayfirer);
        auto* firer = rifle->rayfirer->getComponent<raycastfire>();
        ASSERT_TRUE(firer);
        Transform& eye = player->mycamera->transform();

        // The farthest enemy whose chest the rifle sees.
        std::vector<AIproperties*> enemies;
        for (Component* c : engine.world().components())
            if (auto* ai = dynamic_cast<AIproperties*>(c);
                ai && ai->isActiveAndEnabled() && ai->_Typeofplayer == AIplayertype::AIPlayer)
                enemies.push_back(ai);
        ASSERT_FALSE(enemies.empty());
        AIproperties* last = nullptr;
        float range = 0;
        for (AIproperties* enemy : enemies) {
            // The ray starts 1.5 along the line of sight, so a collider nearer to the eye than
            // that does not block it, and the mask leaves out layer 18.
            const Vec3 from = eye.position(), dir = glm::normalize(chestOf(*enemy) - from);
            const auto hit = PhysicsWorld::get().raycast(from + dir * 1.5f, dir,
                                                         raycastfire::kRange, ~layerBit(18));
            // A struck body without a Hitbox gives null, and another character in the way gives a
            // Hitbox with a different owner; both rule this enemy out.
            const Hitbox* box = hit ? raycastfire::hitBody(*hit)->getComponent<Hitbox>() : nullptr;
            const float d = glm::distance(from, chestOf(*enemy));
            if (box && box->_Aiproperties.get() == enemy && d > range) last = enemy, range = d;
        }
        ASSERT_TRUE(last) << "no enemy in the open";
        for (AIproperties* enemy : enemies)
            if (enemy != last) enemy->CheckHealth(100000);
        // One short of the target, so the next kill is the one that ends the level.
        ASSERT_EQ(UIcontrol::Noofenemieskilled, UIcontrol::Leveltarget - 1);

        // Aim the view straight at the chest and fire the rifle's own firer.
        if (auto* look = CameraControllesAssaults::myScript.get()) look->setEnabled(false);
        eye.setRotation(lookRotation(glm::normalize(chestOf(*last) - eye.position())));
        firer->Damagevalue = 100000;
        // No frame runs between aiming and firing, so the enemy cannot walk out of the line.
        firer->fire();
        ASSERT_TRUE(last->Isdead) << "the shot missed " << last->gameObject().name();
        const double shot = Time::time();
        UIcontrol* ui = UIcontrol::Obj.get();
        int frames = 0;
        // The cap of 600 frames lies well beyond the six-second limit, so a slow replay is still
        // measured and one that never ends cannot hang the test.
        while (!ui->IsLevelcomplete && frames < 60 * 10) {
            engine.frame(kFrame);
            ++frames;
        }
        const double seconds = Time::time() - shot;
        std::printf("level %d: last kill %.1f m away, %.2f s from the shot to the panel\n", level,
                    double(range), seconds);
        EXPECT_TRUE(ui->IsLevelcomplete);
        EXPECT_LE(seconds, 6.0);
        Finalbullet* replay = nullptr;
        for (Component* c : engine.world().components())
            if (auto* f = dynamic_cast<Finalbullet*>(c)) replay = f;
        ASSERT_TRUE(replay && replay->Characterobj) << "the replay hit nothing";
        const Hitbox* struck = replay->Characterobj->getComponent<Hitbox>();
        EXPECT_TRUE(struck && struck->_Aiproperties.get() == last)
            << "the replay's round struck " << replay->Characterobj->name();
        // Guards the premise: with a nearer target the time limit would prove little.
        EXPECT_GT(range, 60.0f) << "the case is no worst case";
    }
}

}  // namespace
}  // namespace vantage::game
