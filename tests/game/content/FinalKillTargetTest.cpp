#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/ai/AIproperties.h"
#include "game/level/Finalbullet.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/raycastfire.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The last kill's target is the topmost ancestor of what the shot struck, so
// in the shipped level every character must be a root object of its own:
// anything above it would send the bullet camera to the wrong place.
TEST(FinalKillTargetTest, AShotRecordsTheStruckCharacterItselfInAShippedLevel) {
    Engine engine;
    UIcontrol::Levelselected = 2;
    ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(2))), "");
    engine.runFrames(3);
    std::vector<AIproperties*> people;
    for (Component* c : engine.world().components())
        if (auto* ai = dynamic_cast<AIproperties*>(c); ai && ai->isActiveAndEnabled())
            people.push_back(ai);
    ASSERT_FALSE(people.empty()) << "level 2 has no characters";
    for (AIproperties* ai : people)
        EXPECT_EQ(ai->transform().parent(), nullptr) << ai->gameObject().path();

    AIproperties* target = people.front();
    GameObject* torso = target->gameObject().child("Hips/Torso");
    ASSERT_TRUE(torso) << target->gameObject().path();
    GameObject* firer = GameObject::create("Firer");
    firer->transform().setPositionAndRotation(torso->transform().position() - Vec3(0, 0, 1),
                                              lookRotation(Vec3(0, 0, 1)));
    auto* ray = firer->addComponent<raycastfire>();
    engine.frame(1.0f / 60);
    Finalbullet::Finalcharacterpos = Vec3(-1000.0f);
    ray->firebullet();
    ASSERT_TRUE(ray->hit && ray->hit->collider);
    EXPECT_EQ(raycastfire::classify(*ray->hit), HitZone::Body);
    EXPECT_EQ(Finalbullet::Finalcharacterpos, target->transform().position());
}

}  // namespace
}  // namespace vantage::game
