/*
 * Runs AI traffic through the real engine loop and checks where vehicles drive, how trigger
 * volumes send them back to a track start, and what their prefabs carry. The fixture builds the
 * traffic object inactive, and vehicle() switches it on and runs the first frame, so a test that
 * wants a car must call it before touching the spawned list. From there a test either runs frames
 * or hands the car a volume directly. The template test leaves the spawner asleep and instantiates
 * each prefab itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/Vehiclemove.h"
#include "game/ai/Vehicleshandler.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {
namespace {

// Frames of one fixed step each.
constexpr float kStep = 0.02f;

// A level's traffic: a spawner with two track starts and two spawn points.
class VehiclesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIcontrol::Levelselected = 3;
        Random::seed(7);
        GameObject* traffic = GameObject::create("Vehicles");
        // Kept inactive while the track and spawn points are added, so the handler does not start
        // before its lists are filled. vehicle() activates it later.
        traffic->setActive(false);
        handler = traffic->addComponent<Vehicleshandler>();
        for (Vec3 at : {Vec3(-100, 5, 2), Vec3(100, 5, -2)}) {
            GameObject* t = GameObject::create("Track", &traffic->transform());
            t->transform().setPosition(at);
            // Both starts face the middle of the level: the one at x -100 is turned 90 degrees and
            // heads towards +x, the one at x 100 is turned 270 degrees and heads towards -x.
            t->transform().setEulerAngles({0, at.x < 0 ? 90.0f : 270.0f, 0});
            handler->Trackpoints.emplace_back(t);
        }
        for (float x : {-40.0f, 40.0f}) {
            GameObject* p = GameObject::create("Spawn", &traffic->transform());
            p->transform().setPosition({x, 0, 2});
            handler->points.emplace_back(p);
        }
    }
    void TearDown() override { Log::setCapture(false); }

    // Gives the first spawned vehicle, or null when none was spawned, so callers assert on it
    // before use. The vehicle has already driven one step when this returns.
    Vehiclemove* vehicle() {
        traffic()->setActive(true);
        engine.frame(kStep);
        return handler->_Allvehicles.empty() ? nullptr : handler->_Allvehicles[0].get();
    }
    GameObject* traffic() { return &handler->gameObject(); }

    // A trigger volume the vehicle has just driven into.
    Collider& volume(const std::string& name, const std::string& tag) {
        GameObject* g = GameObject::create(name);
        g->setTag(tag);
        auto* box = g->addComponent<BoxCollider>();
        box->isTrigger = true;
        return *box;
    }

    Engine engine;
    Vehicleshandler* handler = nullptr;
};

TEST_F(VehiclesTest, SpawnsAShippedVehicleAtEverySpawnPointAndDrivesAFixedStep) {
    Vehiclemove* car = vehicle();
    ASSERT_EQ(handler->_Allvehicles.size(), 2u);
    ASSERT_NE(car, nullptr);
    // Its first step came in the frame it started.
    EXPECT_NEAR(car->transform().position().z, 2 + car->Speedofvehicle * 0.01f, 1e-4f);
    car->Speedofvehicle = 5.0f;  // the default factor
    const Vec3 from = car->transform().position();
    // Each step moves the car by speed times 0.01, so ten steps at speed 5 cover 10 * 0.05 = 0.5
    // units, all of it along z.
    engine.runFrames(10, kStep);
    EXPECT_NEAR(car->transform().position().z - from.z, 0.5f, 1e-4f);
    EXPECT_NEAR(car->transform().position().x, from.x, 1e-4f);
    // Not scaled by the step's length: half-length steps, same distance per step.
    Time::setFixedDeltaTime(0.01f);
    // Another ten steps add the same 0.5, giving 1.0 from the starting point. Movement scaled by
    // the step's length would have ended at 0.75.
    engine.runFrames(10, 0.01f);
    Time::setFixedDeltaTime(0.02f);
    EXPECT_NEAR(car->transform().position().z - from.z, 1.0f, 1e-4f);
}

TEST_F(VehiclesTest, ResetTriggers) {
    struct Case {
        const char* name;
        const char* tag;
        bool moved;   // to track start 0
        bool logged;  // an error line for a trigger naming no track
    };
    // The digit ending the name counts track starts from 1, so Resettrigger1 means Trackpoints[0].
    // With two starts, 0 and 9 are out of range and are logged as errors, as are a letter or no
    // ending at all. A volume with another tag leaves the car alone without an error, even if its
    // name is good.
    const Case cases[] = {
        {"Resettrigger1", "Resettrigger", true, false},
        {"Resettrigger1", "Failtrigger", false, false},
        {"Resettrigger", "Resettrigger", false, true},
        {"ResettriggerA", "Resettrigger", false, true},
        {"Resettrigger9", "Resettrigger", false, true},
        {"Resettrigger0", "Resettrigger", false, true},
    };
    Vehiclemove* car = vehicle();
    ASSERT_NE(car, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.tag);
        car->transform().setPosition({30, 0.4f, 2});
        car->transform().setEulerAngles({0, 0, 0});
        car->Dir = {0, 0, 1};
        // Capture starts just before the call and the text is taken before capture stops, so the
        // log searched below belongs to this case alone.
        Log::setCapture(true);
        car->onTriggerEnter(volume(c.name, c.tag));
        const std::string log = Log::takeCaptured();
        Log::setCapture(false);
        EXPECT_NE(log.find(c.name), std::string::npos) << "the volume's name is logged";
        EXPECT_EQ(log.find("[error]") != std::string::npos, c.logged) << log;
        const Vec3 at = car->transform().position();
        if (c.moved) {
            // x and z of the track start, the vehicle's own height, its heading.
            EXPECT_EQ(at, Vec3(-100, 0.4f, 2));
            EXPECT_NEAR(car->Dir.x, 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(at, Vec3(30, 0.4f, 2));
            EXPECT_EQ(car->Dir, Vec3(0, 0, 1));
        }
    }
}

TEST_F(VehiclesTest, DrivingIntoAResetVolumeRestartsTheTrack) {
    Vehiclemove* car = vehicle();
    ASSERT_NE(car, nullptr);
    car->transform().setEulerAngles({0, 90, 0});
    car->Dir = {1, 0, 0};
    car->Speedofvehicle = 10.0f;
    Collider& reset = volume("Resettrigger2", "Resettrigger");
    reset.gameObject().transform().setPosition({-30, 1, 2});
    // At speed 10 a step covers 0.1 units. The car needs some of the 150 steps to reach the volume
    // near x -30 and spends the rest driving west from x 100, so it must end between 85 and 100.
    engine.runFrames(150, kStep);  // 15 units
    const Vec3 at = car->transform().position();
    EXPECT_LT(at.x, 100.0f) << "back at track start 1 and driving west";
    EXPECT_GT(at.x, 85.0f);
    EXPECT_NEAR(at.z, -2.0f, 1e-3f);
}

// Every template shows its night lights on even levels only, and its body stops
// a bullet fired at its side.
TEST_F(VehiclesTest, EveryTemplateLightsUpAtNightAndStopsBullets) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        UIcontrol::Levelselected = level;
        for (int n = 1; n <= Vehicleshandler::kVehicleKinds; ++n) {
            GameObject* v = instantiate("Prefabs/AI_Moving_Vehicle" + std::to_string(n), Vec3(0),
                                        Quat(1, 0, 0, 0));
            ASSERT_NE(v, nullptr) << n;
            engine.frame(kStep);
            auto* move = v->getComponent<Vehiclemove>();
            ASSERT_TRUE(move && move->Nighmodeset) << n;
            EXPECT_EQ(move->Nighmodeset->activeSelf(), level == 2) << n;
            // The ray runs along +x from x -20 to x 20 at height 0.8, across the vehicle placed at
            // the origin. The hit is compared by its root because the collider may sit on a child
            // of the prefab.
            const auto hit = PhysicsWorld::get().raycast({-20, 0.8f, 0}, {1, 0, 0}, 40.0f);
            ASSERT_TRUE(hit) << n;
            EXPECT_EQ(hit->transform->root(), &v->transform()) << n;
            // The next template is placed at the same spot, where a vehicle left behind could take
            // the ray meant for it.
            engine.world().destroy(v);
        }
    }
}

}  // namespace
}  // namespace vantage::game
