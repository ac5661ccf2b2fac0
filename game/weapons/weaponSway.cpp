/*
 * Turns the camera's change of angle since the last frame into a tilt the opposite way, and eases
 * the rifle toward it from its resting pose. start records that pose and the first camera angles,
 * which lateUpdate needs for its differences. Without a camera the difference is zero, so the
 * rifle settles back to rest.
 */
#include "game/weapons/weaponSway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage::game {

VANTAGE_REGISTER(weaponSway, [](auto& t) {
    t.field("myCamera", &weaponSway::myCamera);
    t.field("maxrotate", &weaponSway::maxrotate);
    t.field("doaim", &weaponSway::doaim);
    t.field("speed", &weaponSway::speed);
    t.field("smooth", &weaponSway::smooth);
})

namespace {

// A quaternion and its negative are the same rotation, so the sign flip picks the shorter way
// round.
Quat nlerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                               from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

// Floor rounds downward: 3 degrees in 0.02 s gives 7.5 and leans 7, while -3 degrees leans -8. dt
// must not be 0.
float weaponSway::lean(float delta, float dt, float limit) {
    return std::clamp(std::floor(delta / dt / 20.0f), -limit, limit);
}

void weaponSway::start() {
    originalLocalRot = transform().localEulerAngles();
    if (GameObject* cam = myCamera.get()) prevRotation = cam->transform().eulerAngles();
}

void weaponSway::lateUpdate() {
    clamp = doaim ? maxrotate / 6 : maxrotate;
    const float dt = Time::deltaTime();
    const Vec3 now = myCamera ? myCamera->transform().eulerAngles() : prevRotation;
    // A paused frame has no turning speed: keep the lean and do not turn.
    if (dt == 0) {
        prevRotation = now;
        return;
    }
    Ytilt = lean(now.y - prevRotation.y, dt, clamp);
    Xtilt = lean(now.x - prevRotation.x, dt, clamp);
    prevRotation = now;
    const Quat target = quatFromEuler(
        Vec3(originalLocalRot.x - Xtilt, originalLocalRot.y - Ytilt, originalLocalRot.z));
    const float t = std::clamp(smooth * dt * speed, 0.0f, 1.0f);
    transform().setLocalRotation(nlerp(transform().localRotation(), target, t));
}

}  // namespace vantage::game
