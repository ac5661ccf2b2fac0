/*
 * Instantiates the numbered character templates and checks that they work as whole people: their
 * parts and hit zones, the animator's states, the match between posed bones and ray hits, and the
 * fall after death. A spawned character needs at least one frame before its animator or its bodies
 * are tested. There is no level controller here, so characters keep the health of their template.
 * Tests that need ground add it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AIproperties.h"
#include "game/weapons/Hitbox.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each number completes a template name, as in AIplayer20. Numbers from 20 up are crowd, the lower
// ones enemies.
const int kTemplates[] = {1, 2, 3, 4, 5, 6, 20, 21};

class CharacterTemplatesTest : public ::testing::Test {
protected:
    // A template that cannot be instantiated is recorded as a failure and gives null, but the test
    // goes on, so the caller has to stop it.
    AIproperties* spawn(int number, Vec3 at = {0, 0, 0}) {
        GameObject* g = instantiate("AIplayer" + std::to_string(number), at, Quat(1, 0, 0, 0));
        EXPECT_NE(g, nullptr) << number;
        return g ? g->getComponent<AIproperties>() : nullptr;
    }
    void floor() {
        GameObject* ground = GameObject::create("Ground");
        // The box is 1 m thick and centred half a metre down, which puts its top at height 0.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {40, 1, 40};
    }
    Engine engine;
};

TEST_F(CharacterTemplatesTest, EveryTemplateIsAPersonOfHitZonesOnTheBodyLayer) {
    for (int number : kTemplates) {
        SCOPED_TRACE(number);
        AIproperties* ai = spawn(number, {float(number) * 3, 0, 0});
        ASSERT_NE(ai, nullptr);
        engine.frame(kFrame);
        EXPECT_EQ(ai->_Typeofplayer, number >= 20 ? AIplayertype::Crowd : AIplayertype::AIPlayer);
        EXPECT_TRUE(ai->_Playeranim && ai->_Playeranim->controller);
        EXPECT_TRUE(ai->_Thisagent);
        EXPECT_NE(ai->getComponent<Ragdoll>(), nullptr);
        EXPECT_EQ(ai->Allobjectset.size(), 6u);
        for (const auto& slot : ai->Allobjectset)
            EXPECT_TRUE(slot);
        EXPECT_EQ(bool(ai->Arrowobj), number < 20);

        ASSERT_EQ(ai->Allrigidbodyobjs.size(), 11u);
        // Without a bone tagged Headshot, the head multiplier and the top both stay 0 and the
        // height check after the loop fails.
        int headMultiplier = 0, otherMax = 0;
        float top = 0;
        for (const auto& body : ai->Allrigidbodyobjs) {
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->isKinematic());
            GameObject& bone = body->gameObject();
            EXPECT_NE(bone.layer(), 10);
            EXPECT_NE(bone.layer(), 18);
            auto* box = bone.getComponent<Hitbox>();
            ASSERT_NE(box, nullptr) << bone.name();
            EXPECT_EQ(box->_Aiproperties.get(), ai);
            if (bone.compareTag("Headshot")) {
                headMultiplier = box->Multiplier;
                // Adds the 0.24 m from the head bone's origin to the crown; an origin at 1.56 m
                // gives the expected 1.8 m.
                top = bone.transform().position().y + 0.24f;
            } else {
                EXPECT_EQ(bone.tag(), "Hitbox");
                otherMax = std::max(otherMax, box->Multiplier);
            }
        }
        EXPECT_GT(headMultiplier, otherMax);
        EXPECT_NEAR(top, 1.8f, 0.06f);  // a person 1.8 m tall
    }
}

TEST_F(CharacterTemplatesTest, ARayThroughTheFaceStrikesTheHeadshotZone) {
    AIproperties* ai = spawn(1, {0, 0, 10});
    engine.frame(kFrame);
    auto* world = PhysicsWorld::find();
    ASSERT_NE(world, nullptr);
    // Every layer but 18, the reason a hit zone must not sit on that layer.
    const uint32_t notLayer18 = ~layerBit(18);
    auto head = world->raycast({0, 1.7f, 0}, {0, 0, 1}, 100, notLayer18);
    ASSERT_TRUE(head);
    ASSERT_NE(head->transform, nullptr);
    EXPECT_TRUE(head->transform->gameObject().compareTag("Headshot"));
    auto chest = world->raycast({0, 1.3f, 0}, {0, 0, 1}, 100, notLayer18);
    ASSERT_TRUE(chest);
    auto* box = chest->transform->gameObject().getComponent<Hitbox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(chest->transform->gameObject().tag(), "Hitbox");
    box->Applydamage(10);
    // The template starts with 100 health, and the zone's multiplier scales the 10 points of
    // damage.
    EXPECT_EQ(ai->Healthvalue, 100 - 10 * box->Multiplier);
}

TEST_F(CharacterTemplatesTest, TheAnimatorAnswersEveryStatusAndRoleParameter) {
    struct Case {
        const char* name;
        bool armed;
        bool crouch;
        const char* trigger;
        const char* state;
    };
    const Case cases[] = {
        {"idle", false, false, "Idle", "Idle"},
        {"armed idle", true, false, "Idle", "Gunidle"},
        {"crouched", false, true, "Idle", "Crouch"},
        {"walk", false, false, "Walk", "Walk"},
        {"armed walk", true, false, "Walk", "Gunwalk"},
        {"run", false, false, "Run", "Run"},
        {"armed run", true, false, "Run", "Gunrun"},
        {"stand and shoot", true, false, "Standshoot", "Standshoot"},
        {"wound", false, false, "Injured", "Injured"},
        {"into cover", true, false, "Standtocrouch", "Crouch"},
        {"out of cover", true, false, "Crouchtostand", "Gunidle"},
        {"taker aims", true, false, "Criminalaimtohostage", "Aimhostage"},
        {"hostage", false, false, "Hostageanim", "Hostage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIproperties* ai = spawn(1);
        // The role is set before the first frame, which passes it on to the animator.
        ai->_Extracarryobjects = c.armed ? Extraobjecttype::Gun : Extraobjecttype::None;
        ai->Isholdinggun = c.armed;
        ai->IsCrouch = c.crouch;
        engine.frame(kFrame);
        Animator& anim = *ai->_Playeranim;
        // Armed characters use variant 0, the value the game gives them; the others take variant
        // 1.
        anim.setInteger("AnimVal", c.armed ? 0 : 1);
        anim.setTrigger(c.trigger);
        engine.runFrames(3, kFrame);
        EXPECT_EQ(anim.currentState(), c.state);
        engine.world().destroy(&ai->gameObject());
    }
}

TEST_F(CharacterTemplatesTest, WalkingSwingsTheLegsAndTheWoundedReturnToTheirGait) {
    AIproperties* ai = spawn(20);
    engine.frame(kFrame);
    Animator& anim = *ai->_Playeranim;
    anim.setInteger("AnimVal", 1);
    anim.setTrigger("Walk");
    Transform* thigh = ai->transform().find("Hips/UpperLegL");
    ASSERT_NE(thigh, nullptr);
    // Both start beyond any possible pitch, so the first sample replaces them.
    float lo = 360, hi = -360;
    for (int i = 0; i < 70; ++i) {
        engine.frame(kFrame);
        float pitch = thigh->localEulerAngles().x;
        // Angles come back as 0 to 360. Taking 350 as -10 keeps a swing through zero from looking
        // like nearly a full turn.
        if (pitch > 180) pitch -= 360;
        lo = std::min(lo, pitch);
        hi = std::max(hi, pitch);
    }
    EXPECT_GT(hi - lo, 30.0f);

    anim.setTrigger("Injured");
    engine.frame(kFrame);
    EXPECT_EQ(anim.currentState(), "Injuredwalk");
    // No trigger is set again: the wounded state has to end by itself and return to the walk it
    // interrupted.
    engine.runFrames(70, kFrame);
    EXPECT_EQ(anim.currentState(), "Walk");
}

// How far `p` is from the surface of the shape of `c` where its Transform is now.
float offSurface(const Collider& c, Vec3 p) {
    Vec3 middle;
    Quat turn;
    c.shapePose(middle, turn);
    // Undoes the shape's position and rotation, so the tests below can work along its own axes.
    const Vec3 local = glm::inverse(turn) * (p - middle);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // The largest value is 0 on a face. For a box of size 2 and the point (1, 0.3, 0), d is
        // (0, -0.7, -1), which gives 0.
        const Vec3 d = glm::abs(local) - box->size * 0.5f;
        return std::abs(std::max(d.x, std::max(d.y, d.z)));
    }
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&c))
        return std::abs(glm::length(local) - ball->radius);
    // The cast to a reference throws for any other shape, so an unsupported collider cannot pass
    // unnoticed.
    const auto& cap = dynamic_cast<const CapsuleCollider&>(c);
    const int axis = int(cap.direction);
    // Half the length of the segment between the end caps: height 1 and radius 0.2 give 0.3. A
    // capsule shorter than its diameter gives 0 and is measured as a ball.
    const float half = std::max(cap.height * 0.5f - cap.radius, 0.0f);
    Vec3 onAxis(0.0f);
    onAxis[axis] = std::clamp(local[axis], -half, half);
    return std::abs(glm::length(local - onAxis) - cap.radius);
}

// Walking figures of every template, shot after the animation has posed
// them in the same frame: a ray through each bone's middle meets that bone's
// surface where its Transform is, not where it was at the frame's step.
TEST_F(CharacterTemplatesTest, EveryBoneIsStruckWhereTheAnimationPutIt) {
    floor();
    std::vector<AIproperties*> walkers;
    for (int number : kTemplates) {
        AIproperties* ai = spawn(number, {float(number) * 2 - 20, 0, 0});
        ASSERT_NE(ai, nullptr);
        walkers.push_back(ai);
    }
    engine.frame(kFrame);
    for (AIproperties* ai : walkers) {
        ai->_Playeranim->setInteger("AnimVal", 1);
        ai->_Playeranim->setTrigger("Walk");
    }
    int shots = 0;
    // The shots are fired in the render phase, when this frame's pose is already on the bones.
    // After runFrames returns it would be too late to test each frame.
    const Engine::HookId shoot = engine.addHook(Phase::Render, [&] {
        auto& world = PhysicsWorld::get();
        for (AIproperties* ai : walkers)
            for (const auto& body : ai->Allrigidbodyobjs)
                for (Collider* c : body->colliders()) {
                    Vec3 middle;
                    Quat turn;
                    c->shapePose(middle, turn);
                    const Vec3 from = middle - Vec3(0, 0, 3);
                    // Another bone or person may stand in front, so all hits are gathered and the
                    // one on this collider is picked out. The ray starts 3 m before the middle and
                    // ends 3 m behind it.
                    const std::vector<RaycastHit> hits = world.raycastAll(from, {0, 0, 1}, 6);
                    const auto it =
                        std::find_if(hits.begin(), hits.end(),
                                     [&](const RaycastHit& h) { return h.collider == c; });
                    ASSERT_NE(it, hits.end()) << c->gameObject().name();
                    EXPECT_LT(offSurface(*c, it->point), 2e-3f) << c->gameObject().name();
                    ++shots;
                }
    });
    engine.runFrames(40, kFrame);
    // The hook refers to local variables of this test and must not outlive them.
    engine.removeHook(shoot);
    // 40 frames of 8 characters with 11 bodies make 3520 shots, at least one collider to a body.
    // The count proves that the hook really ran.
    EXPECT_GE(shots, 40 * 8 * 11);
}

TEST_F(CharacterTemplatesTest, TheRagdollFallsToRestNearWhereTheBodyStood) {
    floor();
    AIproperties* ai = spawn(3, {2, 0, 1});
    engine.runFrames(2, kFrame);
    ai->CheckHealth(10000);
    ASSERT_TRUE(ai->Isdead);
    // Four seconds, time enough to fall and settle.
    engine.runFrames(240, kFrame);
    Transform* hips = ai->transform().find("Hips");
    ASSERT_NE(hips, nullptr);
    const Vec3 at = hips->position();
    EXPECT_LT(at.y, 0.45f);
    EXPECT_GT(at.y, 0.0f);  // on the floor, not through it
    // Compares only the horizontal distance from the spawn point (2, 1); the height is checked
    // above.
    EXPECT_LT(glm::length(Vec2(at.x - 2, at.z - 1)), 1.5f);
    for (const auto& body : ai->Allrigidbodyobjs) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_LT(glm::length(body->velocity()), 0.5f) << body->gameObject().name();
    }
}

}  // namespace
}  // namespace vantage::game
