/*
 * Plays a bullet replay inside a live engine and checks its speed ramp, camera, impact and the
 * level completion that follows. SetUp builds the scene with the bullet's rig switched off;
 * start() stores the target in a static and switches the rig on, and that activation begins the
 * replay. The tests then advance fixed frames and read the bullet, its body and its camera. Where
 * something has to be struck, it is created first and given one frame before start().
 */
#include "game/level/Finalbullet.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/Poolmanager.h"

namespace vantage::game {
namespace {

// One fixed step per frame, so each frame is one step of the replay.
constexpr float kStep = 0.02f;

// The player at the origin, its rig switched off, a level controller and the
// pools; the bullet looks down +Z.
class FinalbulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        auto* pools = GameObject::create("Pools")->addComponent<Poolmanager>();
        pools->Hiteffect = std::make_shared<Prefab>();
        pools->Hiteffect->name = "Hit";
        pools->Hiteffect->root = Json::parse(R"({"name": "Hit"})");
        GameObject* playerObj = GameObject::create("Player");
        playerObj->addComponent<playercontroller>();

        rig = GameObject::create("Finalset", &playerObj->transform());
        // The rig is off before the bullet is added beneath it, so the bullet's fields can be
        // filled in before activation starts the replay.
        rig->setActive(false);
        GameObject* bulletObj = GameObject::create("Bullet", &rig->transform());
        bulletObj->setLayer(18);
        body = bulletObj->addComponent<Rigidbody>();
        body->useGravity = false;
        // Kinematic until the replay begins; the first test finds it released straight after
        // start().
        body->setKinematic(true);
        auto* sphere = bulletObj->addComponent<SphereCollider>();
        sphere->radius = 0.05f;
        sphere->isTrigger = true;
        bullet = bulletObj->addComponent<Finalbullet>();
        bullet->Bulletobj = body;
        model = GameObject::create("BulletModel", &bulletObj->transform());
        bullet->Bullettransform = model;
        follow =
            GameObject::create("Followcamera", &bulletObj->transform())->addComponent<Camera>();
        bullet->Followcamera = follow;
        // One frame with the rig still off lets the level controller, the pools and the player
        // start before any bullet flies.
        engine.frame(kStep);
    }

    // A character whose only body part is a trigger 1 m thick at `z` on the line of fire.
    AIproperties* characterAt(float z) {
        GameObject* root = GameObject::create("Enemy");
        root->transform().setPosition({0, 0, z});
        auto* ai = root->addComponent<AIproperties>();
        ai->_Playeranim = root->addComponent<Animator>();
        GameObject* part = GameObject::create("Chest", &root->transform());
        auto* partBody = part->addComponent<Rigidbody>();
        partBody->setKinematic(true);
        // The part is kinematic and listed with the character, so a test can tell a ragdolled
        // character from an untouched one by this body's isKinematic().
        ai->Allrigidbodyobjs.emplace_back(partBody);
        auto* box = part->addComponent<BoxCollider>();
        // The box is centred on z, so a character at 3 has its near face at 2.5.
        box->size = Vec3(1);
        box->isTrigger = true;
        // The Hitbox is the link from the struck collider back to the character that owns it.
        part->addComponent<Hitbox>()->_Aiproperties = ai;
        return ai;
    }

    void start(Vec3 target) {
        // The target has to be set before the rig goes on: the distance is already computed when
        // setActive returns, with no frame in between.
        Finalbullet::Finalcharacterpos = target;
        rig->setActive(true);
    }
    int hitEffectsShown() const {
        int n = 0;
        // Pool slots may be empty or hold effects that are switched off; neither counts as shown.
        for (const auto& e : Poolmanager::Obj->Hiteffectpool)
            if (e && e->activeSelf()) ++n;
        return n;
    }

    Engine engine;
    UIcontrol* level = nullptr;
    GameObject* rig = nullptr;
    Rigidbody* body = nullptr;
    Finalbullet* bullet = nullptr;
    GameObject* model = nullptr;
    Camera* follow = nullptr;
};

TEST_F(FinalbulletTest, SpeedRampsByHalfAStepUpToHalfTheDistanceAndTheViewWidens) {
    start({0, 0, 30});
    // No frame has run yet, so these values come from the activation itself.
    EXPECT_FLOAT_EQ(follow->fieldOfView, 15);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(bullet->distance, 30);
    // Eight steps of 0.02 s make 0.16 s, just past the wait.
    engine.runFrames(8, kStep);  // 0.15 s before the bullet moves
    ASSERT_TRUE(bullet->Movenow);
    std::vector<float> speeds;
    std::vector<float> fovs;
    // The speed needs 30 steps to reach 15, and the view needs at most 130 steps of 0.5 to go from
    // 15 to 80, so 140 cover both. The bullet covers about 37 m in that time and passes the target
    // point at 30, with nothing there to stop it.
    for (int i = 0; i < 140; ++i) {
        engine.frame(kStep);
        speeds.push_back(glm::length(body->velocity()));
        fovs.push_back(follow->fieldOfView);
    }
    // Step 0 gives 0.5 and step 29 gives 15, which is half of the 30 m distance.
    for (int i = 0; i < 30; ++i)
        EXPECT_NEAR(speeds[size_t(i)], 0.5f * float(i + 1), 1e-3f) << "step " << i;
    EXPECT_NEAR(speeds.back(), 15, 1e-3f);
    EXPECT_FLOAT_EQ(bullet->speed, 15);
    for (size_t i = 1; i < fovs.size(); ++i)
        EXPECT_FLOAT_EQ(fovs[i], std::min(80.0f, fovs[i - 1] + 0.5f)) << "step " << i;
    EXPECT_FLOAT_EQ(fovs.back(), 80);
}

TEST_F(FinalbulletTest, VeryCloseTargetKeepsTheCapBelowTheUsualMinimum) {
    // Half the distance caps the speed even below the 0.5 step.
    struct Case {
        float distance;
        float speed;
    };
    // The caps are 0.4 and 0.15, both under one speed step, and 0.5, which equals it exactly.
    for (const Case c : {Case{0.8f, 0.4f}, Case{0.3f, 0.15f}, Case{1.0f, 0.5f}}) {
        // The same bullet serves the three cases, so its speed and its moving flag are put back by
        // hand, and the rig goes off so that start() is a real activation again.
        bullet->speed = 0.5f;
        bullet->Movenow = false;
        rig->setActive(false);
        start({0, 0, c.distance});
        engine.runFrames(12, kStep);
        EXPECT_FLOAT_EQ(bullet->speed, c.speed) << c.distance;
    }
}

TEST_F(FinalbulletTest, EnteringAHitBoxRagdollsTheCharacterAndCompletesTheLevelLater) {
    AIproperties* target = characterAt(3);
    engine.frame(kStep);
    start({0, 0, 3});
    double impactTime = -1;
    // Gives up after 200 steps, or 4 s; the time then stays at -1 and the assertion below reports
    // that nothing was hit.
    for (int i = 0; i < 200 && impactTime < 0; ++i) {
        engine.frame(kStep);
        if (bullet->Lookcharacternow) impactTime = Time::time();
    }
    ASSERT_GE(impactTime, 0);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(target->Allrigidbodyobjs[0]->isKinematic());
    // The bullet keeps the struck body part, not the character's root object.
    EXPECT_EQ(bullet->Characterobj.get(), &target->Allrigidbodyobjs[0]->gameObject());
    ASSERT_EQ(hitEffectsShown(), 1);
    const Vec3 at = Poolmanager::Obj->Hiteffectpool[0]->transform().position();
    EXPECT_NEAR(glm::distance(at, body->transform().position()), 0, 1e-3f);
    // The effect sits in front of the character's centre, where the shot enters the box.
    EXPECT_LT(at.z, 3.0f);

    // The camera holds on the impact, then cuts to the side of the line of fire,
    // looking at the struck body.
    const Vec3 riding = follow->transform().position();
    // The two extra steps make up for the truncated division and carry the replay just past the
    // cut.
    engine.runFrames(int(Finalbullet::kImpactHold / kStep) + 2, kStep);
    const Vec3 view = follow->transform().position();
    EXPECT_GT(glm::distance(view, riding), 1.0f);
    EXPECT_GT(std::abs(view.x), 1.5f) << "beside the line of fire";
    EXPECT_LT(view.z, at.z) << "back along the shot";
    const Vec3 toBody = glm::normalize(target->Allrigidbodyobjs[0]->transform().position() - view);
    // A dot product above 0.999 leaves about 2.5 degrees of error in the aim.
    EXPECT_GT(glm::dot(follow->transform().forward(), toBody), 0.999f);

    // Takes off the two extra steps run above, so the total since impact is about 0.1 s short of
    // the panel delay. The 0.2 s that follow then cross it.
    engine.runFrames(int((Finalbullet::kPanelDelay - 0.1f - Finalbullet::kImpactHold) / kStep) - 2,
                     kStep);
    EXPECT_FALSE(level->IsLevelcomplete);
    engine.runFrames(int(0.2f / kStep), kStep);
    EXPECT_TRUE(level->IsLevelcomplete);
}

TEST_F(FinalbulletTest, SecondContactChangesNothing) {
    AIproperties* first = characterAt(3);
    AIproperties* second = characterAt(20);
    engine.frame(kStep);
    start({0, 0, 3});
    engine.runFrames(200, kStep);
    ASSERT_TRUE(bullet->impacted());
    const Vec3 stoppedAt = body->transform().position();
    GameObject* watched = bullet->Characterobj.get();
    // The bullet has already stopped at the first character, so the second contact is delivered by
    // a direct call.
    bullet->impact(*second->Allrigidbodyobjs[0]->gameObject().getComponent<BoxCollider>(),
                   Vec3(0, 0, 20));
    engine.runFrames(10, kStep);
    EXPECT_EQ(bullet->Characterobj.get(), watched);
    EXPECT_EQ(hitEffectsShown(), 1);
    // Still kinematic means the second character was not ragdolled.
    EXPECT_TRUE(second->Allrigidbodyobjs[0]->isKinematic());
    EXPECT_FALSE(first->Allrigidbodyobjs[0]->isKinematic());
    EXPECT_EQ(body->transform().position(), stoppedAt);
}

TEST_F(FinalbulletTest, ProbeHitOnAWallEndsTheReplayThere) {
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 12});
    // One metre thick around z = 12, so the near face is at 11.5. The target at 40 lies well
    // behind it, so an end near 11 can only come from the wall.
    wall->addComponent<BoxCollider>()->size = Vec3(10, 10, 1);
    engine.frame(kStep);
    start({0, 0, 40});
    engine.runFrames(200, kStep);
    ASSERT_TRUE(bullet->impacted());
    EXPECT_EQ(bullet->Characterobj.get(), wall);
    // At most 20 m/s, half of the 40 m, is 0.4 m a step; the bullet has to stop short of the face
    // and not inside the wall.
    EXPECT_LT(body->transform().position().z, 11.5f);
    EXPECT_GT(body->transform().position().z, 10.0f);
}

}  // namespace
}  // namespace vantage::game
