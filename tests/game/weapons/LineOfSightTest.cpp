#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/core/Upgradepage.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/RayCastFire_Assault.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The look camera breathes with sin and cos of game time: one cycle is 2 pi s.
constexpr int kBreathFrames = int(2 * 3.14159265f / kFrame) + 1;
constexpr int kShots = 12;
constexpr float kSightToleranceDegrees = 0.05f;

// Every character the level controller has registered.
std::vector<AIproperties*> characters() {
    std::vector<AIproperties*> out;
    if (UIcontrol* level = UIcontrol::Obj.get())
        for (const auto& agent : level->AllAIagents)
            if (AIproperties* ai = agent ? agent->getComponent<AIproperties>() : nullptr)
                out.push_back(ai);
    return out;
}

float degreesBetween(Vec3 a, Vec3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

float distanceToLine(Vec3 p, const Ray& line) {
    const Vec3 d = p - line.origin;
    return glm::length(d - line.direction * glm::dot(d, line.direction));
}

// A shipped level scene as the weapon page leaves it, the rifles of the
// player's list drawn in turn. The characters are held still and take no
// harm, so one target can be shot at again and again.
class LineOfSight : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const int level = GetParam();
        Input::get().setScreenSize(1920, 1080);
        Upgradepage::Initializedata();
        UIcontrol::Levelselected = level;
        UIcontrol::Enablezoom = false;
        UIcontrol::Enableshoot = false;
        Upgradepage::Gunindexvalue = 0;
        genericShooter::isreloading = false;
        genericShooter::nextField = 60;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(30, kFrame);
        player = playercontroller::Obj.get();
        look = CameraControllesAssaults::myScript.get();
        ASSERT_TRUE(player && look);
        camera = look->gameObject().getComponent<Camera>();
        ASSERT_TRUE(camera);
        for (AIproperties* ai : characters()) {
            ai->Disableallcomponents();
            ai->Ishurt = true;  // no wound reaction to a harmless hit
        }
    }

    // Draws rifle `index` of the list; false for a model that carries no
    // rifle, the only thing allowed to come without a ray firer.
    bool draw(size_t index) {
        firer = nullptr;
        for (const auto& gun : player->Allguns)
            if (gun) gun->setActive(false);
        GameObject* gun = player->Allguns[index].get();
        if (!gun) {
            ADD_FAILURE() << "no rifle " << index;
            return false;
        }
        gun->setActive(true);
        engine.runFrames(30, kFrame);
        auto firers = gun->getComponentsInChildren<raycastfire>();
        if (firers.empty()) {
            EXPECT_EQ(gun->getComponent<genericShooter>(), nullptr) << gun->name();
            return false;
        }
        EXPECT_EQ(firers.size(), 1u) << gun->name();
        firer = firers[0];
        firer->Damagevalue = 0;
        // An assault rifle's spread is allowed around the line, no more.
        tolerance = kSightToleranceDegrees;
        if (auto* spread = firer->getComponent<RayCastFire_Assault>())
            tolerance += RayCastFire_Assault::spreadLimitDegrees(spread->inaccuracy);
        return true;
    }

    void scope(bool on) {
        if (UIcontrol::Enablezoom != on) UIcontrol::Obj->CheckZoomstatus();
        engine.runFrames(120, kFrame);  // the fields of view and the aim position settle
    }

    Ray sightLine() const { return camera->viewportPointToRay(Vec2(0.5f)); }

    // Turns the view at once so the screen's centre is on `target`; false when
    // the look limits cannot reach it.
    bool aimAt(Vec3 target) {
        const Transform& eye = look->transform();
        const Quat parent = eye.parent() ? eye.parent()->rotation() : Quat(1, 0, 0, 0);
        const Vec3 d = glm::normalize(glm::inverse(parent) * (target - eye.position()));
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = -glm::degrees(std::asin(d.y));
        if (std::abs(yaw) > 90) return false;
        look->rotationX = yaw - look->extraYVal;
        look->rotationY = look->extraXVal - pitch;
        look->FinalRotWithLerp = Vec3(look->rotationX, look->rotationY, 0);
        engine.runFrames(3, kFrame);  // not every frame has a physics step, which turns the view
        return true;
    }

    static Vec3 chestOf(const AIproperties& ai) {
        GameObject* torso = ai.gameObject().child("Hips/Torso");
        auto* box = torso ? torso->getComponent<BoxCollider>() : nullptr;
        if (!box) {
            ADD_FAILURE() << ai.gameObject().name() << " has no torso box";
            return ai.transform().position();
        }
        return torso->transform().transformPoint(box->center);
    }

    // The character whose hit box `hit` struck, if any.
    static const AIproperties* struck(const std::optional<RaycastHit>& hit) {
        if (!hit) return nullptr;
        const Hitbox* box = raycastfire::hitBody(*hit)->getComponent<Hitbox>();
        return box ? box->_Aiproperties.get() : nullptr;
    }

    const AIproperties* underSight() const {
        const Ray line = sightLine();
        return struck(PhysicsWorld::get().raycast(line.origin, line.direction, raycastfire::kRange,
                                                  uint32_t(firer->_Layermaskval)));
    }

    std::vector<const AIproperties*> enemies() {
        std::vector<const AIproperties*> out;
        for (AIproperties* ai : characters())
            if (ai->_Typeofplayer == AIplayertype::AIPlayer && !ai->Isdead &&
                (ai->_CurrentPlayerStatus == AIplayerstatus::Idle ||
                 ai->_CurrentPlayerStatus == AIplayerstatus::Walk))
                out.push_back(ai);
        return out;
    }

    Engine engine;
    playercontroller* player = nullptr;
    CameraControllesAssaults* look = nullptr;
    Camera* camera = nullptr;
    raycastfire* firer = nullptr;
    float tolerance = kSightToleranceDegrees;
};

// Held still and scoped, the rifle still leans with the view's breathing; the
// firing point must not: it stays on the ray through the screen's centre.
TEST_P(LineOfSight, FiringPointStaysOnTheScreenCentreRayWhileStillAndScoped) {
    const auto targets = enemies();
    ASSERT_FALSE(targets.empty());
    int drawn = 0;
    for (size_t rifle = 0; rifle < player->Allguns.size(); ++rifle) {
        if (!draw(rifle)) continue;
        SCOPED_TRACE(player->Allguns[rifle]->name());
        ++drawn;
        ASSERT_TRUE(aimAt(chestOf(*targets.front())));
        scope(true);
        ASSERT_LT(camera->fieldOfView, 45.0f) << "not scoped";
        float worst = 0, farthest = 0;
        for (int i = 0; i < kBreathFrames; ++i) {
            engine.frame(kFrame);
            const Ray line = sightLine();
            const Transform& point = firer->transform();
            worst = std::max(worst, degreesBetween(point.forward(), line.direction));
            farthest = std::max(farthest, distanceToLine(point.position(), line));
        }
        EXPECT_LE(worst, tolerance);
        EXPECT_LE(farthest, 0.01f) << "metres off the line of sight";
        scope(false);
    }
    EXPECT_GE(drawn, 4);
}

// The reticle's centre (scoped) or the crosshair (unscoped) held on an
// enemy's chest for a whole breathing cycle: a dozen shots, all on him.
TEST_P(LineOfSight, ShotsOverABreathingCycleHitTheEnemyUnderTheReticle) {
    int drawn = 0;
    for (size_t rifle = 0; rifle < player->Allguns.size(); ++rifle) {
        if (!draw(rifle)) continue;
        ++drawn;
        int aimed = 0;
        for (bool scoped : {false, true}) {
            scope(scoped);
            for (const AIproperties* enemy : enemies()) {
                const Vec3 chest = chestOf(*enemy);
                if (!aimAt(chest) || underSight() != enemy) continue;  // out of view or in cover
                SCOPED_TRACE(player->Allguns[rifle]->name() + ", " + enemy->gameObject().name() +
                             (scoped ? ", scoped" : ", unscoped"));
                ++aimed;
                for (int shot = 0; shot < kShots; ++shot) {
                    engine.runFrames(kBreathFrames / kShots, kFrame);
                    firer->gameObject().sendMessage("fire");
                    EXPECT_EQ(struck(firer->hit), enemy)
                        << "shot " << shot << " at " << Time::time() << " s";
                }
                EXPECT_LT(glm::length(chestOf(*enemy) - chest), 0.05f) << "the target moved";
            }
        }
        EXPECT_GE(aimed, 4) << "too few enemies in view to show anything";
    }
    EXPECT_GE(drawn, 4);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LineOfSight, ::testing::Values(2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace vantage::game
