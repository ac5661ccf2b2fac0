#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CreateAIplayer.h"
#include "game/core/Upgradepage.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/genericShooter.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kTall = 1.8f;     // people
constexpr float kScreen = 720;    // rows of a 1280 x 720 screen
constexpr int kSamples = 36;      // points up a standing body, 5 cm apart
constexpr float kOwnBody = 0.6f;  // a hit this near the point is the body's own

// Whether the scenery (buildings, cars, cover; not people) hides `point` from `eye`.
bool hidden(Vec3 eye, Vec3 point) {
    const Vec3 dir = glm::normalize(point - eye);
    const Vec3 from = eye + dir * 1.5f;  // past the player's own body
    const float reach = glm::distance(from, point) - kOwnBody;
    for (const RaycastHit& hit : PhysicsWorld::get().raycastAll(from, dir, reach, ~layerBit(18))) {
        const GameObject* struck = hit.collider ? &hit.collider->gameObject() : hit.gameObject;
        if (struck && !struck->getComponentInParent<AIproperties>()) return true;
    }
    return false;
}

struct Size {
    float range = 0, standing = 0, shown = 0;  // metres; pixels at the given field of view
};

// A person 1.8 m tall standing at `feet`, through `camera` aimed at his chest
// with a vertical field of view of `fov` degrees: his height on the screen, and
// the tallest part of him the scenery leaves in sight. Taken for a standing man
// whatever the pose, so a crouch behind cover does not count as a small target.
Size sizeAt(Camera& camera, Vec3 feet, float fov) {
    Transform& eye = camera.transform();
    eye.setRotation(lookRotation(glm::normalize(feet + Vec3(0, 1.3f, 0) - eye.position())));
    camera.fieldOfView = fov;
    const Mat4 toClip = camera.projectionMatrix() * camera.viewMatrix();
    auto row = [&](Vec3 p) {
        const Vec4 c = toClip * Vec4(p, 1.0f);
        return c.y / c.w * 0.5f * kScreen;
    };
    Size s;
    s.range = glm::distance(eye.position(), feet + Vec3(0, 0.9f, 0));
    s.standing = row(feet + Vec3(0, kTall, 0)) - row(feet);
    // The longest unbroken run of points in sight.
    auto at = [&](int i) { return feet + Vec3(0, kTall * float(i) / kSamples, 0); };
    for (int i = 0, start = -1; i <= kSamples + 1; ++i) {
        const bool seen = i <= kSamples && !hidden(eye.position(), at(i));
        if (seen && start < 0) start = i;
        if (!seen && start >= 0) {
            s.shown = std::max(s.shown, row(at(i - 1)) - row(at(start)));
            start = -1;
        }
    }
    return s;
}

// Where an enemy can be met: his place at the start and, for one who walks,
// his way every 2 m.
std::vector<Vec3> placesOf(const AIproperties& enemy) {
    std::vector<Vec3> places{enemy.transform().position()};
    const GameObject* path = enemy.Patrolingpath.get();
    if (!path) return places;
    Vec3 from = places.front();
    for (const Transform* point : path->transform().children()) {
        const Vec3 to = point->position();
        const int steps = std::max(1, int(glm::distance(from, to) / 2));
        for (int i = 1; i <= steps; ++i)
            places.push_back(glm::mix(from, to, float(i) / steps));
        from = to;
    }
    return places;
}

// Every enemy of the night and day levels that follow the first, through the
// first rifle's scope (the widest sniper view, so every later rifle shows him
// larger): where he stands guard, or somewhere on his way for one who walks,
// at least 60 px of him is in sight at the zoom toggle's magnification and
// 120 px at the slider's far end.
TEST(ScopeTargetSizeTest, EveryEnemyStandsSixtyPixelsTallInTheDefaultScope) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Engine engine;
        UIcontrol::Levelselected = level;
        Upgradepage::Gunindexvalue = 0;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(70, kFrame);
        playercontroller* player = playercontroller::Obj.get();
        genericShooter* rifle = genericShooter::myScript.get();
        ASSERT_TRUE(player && player->mycamera && rifle);
        Camera* camera = player->mycamera->getComponent<Camera>();
        ASSERT_TRUE(camera);
        if (auto* look = CameraControllesAssaults::myScript.get()) look->setEnabled(false);
        int enemies = 0;
        for (Component* c : engine.world().components()) {
            auto* spawner = dynamic_cast<CreateAIplayer*>(c);
            GameObject* body = spawner ? spawner->spawned() : nullptr;
            auto* ai = body ? body->getComponent<AIproperties>() : nullptr;
            if (!ai || !ai->isActiveAndEnabled() || ai->_Typeofplayer != AIplayertype::AIPlayer)
                continue;
            ++enemies;
            const std::string name = spawner->gameObject().name();
            const Size start = sizeAt(*camera, ai->transform().position(), rifle->aimFOV);
            Size best, bestFull;
            for (Vec3 place : placesOf(*ai)) {
                if (const Size s = sizeAt(*camera, place, rifle->aimFOV); s.shown > best.shown) {
                    best = s;
                    bestFull = sizeAt(*camera, place, rifle->fullZoom());
                }
            }
            std::printf(
                "level %d %-10s at the start %6.1f m, %5.1f px tall; in sight %5.1f px "
                "at %6.1f m (full zoom %5.1f px)\n",
                level, name.c_str(), double(start.range), double(start.standing),
                double(best.shown), double(best.range), double(bestFull.shown));
            EXPECT_GE(best.shown, 60.0f) << name << ", best at " << best.range << " m";
            EXPECT_GE(bestFull.shown, 120.0f) << name << ", best at " << best.range << " m";
        }
        EXPECT_GE(enemies, 4);
    }
}

}  // namespace
}  // namespace vantage::game
