/*
 * Rotation, angle and interpolation helpers that take and return angles in degrees. quatFromEuler
 * and eulerFromQuat are counterparts built on the same Y, X, Z product, though the angles read
 * back lie in 0 to 360 and may differ from those put in. Trigonometry goes through the stable
 * functions, and wrapAngle360 is the shared step behind eulerFromQuat and deltaAngle.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StableMath.h"

namespace vantage {

// A quaternion holds half the angle: 90 degrees gives the sine and cosine of 45, both about 0.707.
// The axis may have any length except zero, which cannot be normalized.
Quat angleAxis(float degrees, Vec3 axis) {
    float s, c;
    stable::sinCos(degrees * kDeg2Rad * 0.5f, s, c);
    const Vec3 a = glm::normalize(axis) * s;
    return Quat(c, a.x, a.y, a.z);
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = glm::dot(a, b);
    // b and -b are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - 1e-6f) {
        // Nearly the same rotation: a straight mix is exact enough and never divides by ~0.
        return Quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t), glm::mix(a.y, b.y, t),
                    glm::mix(a.z, b.z, t));
    }
    const float angle = stable::acos(cosTheta);
    return (stable::sin((1.0f - t) * angle) * a + stable::sin(t * angle) * b) / stable::sin(angle);
}

Quat quatFromEuler(Vec3 d) {
    // Applied to a vector, the rightmost factor acts first: Z, then X, then Y.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

float wrapAngle360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 as a float; this brings it back
    // to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above matters because rounding can push the entry just past 1, where asin has no
    // value.
    float x = stable::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = stable::atan2(m[2][0], m[2][2]);
        z = stable::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = stable::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapAngle360(x * kRad2Deg), wrapAngle360(y * kRad2Deg), wrapAngle360(z * kRad2Deg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward, or zero, so other axes stand in.
    // With both at (0, 1, 0), this line gives (-1, 0, 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float deltaAngle(float from, float to) {
    // From 10 to 350 the difference 340 becomes -20; from 350 to 10, -340 wraps to 20. Exactly 180
    // stays positive.
    float d = wrapAngle360(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    // t is clamped here, unlike in slerp, so the result does not run past b.
    return a + (b - a) * clamp01(t);
}
float inverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. Reversed ends work: 10, 0 and 5 give 0.5.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    // Lands on the target instead of overshooting: from 0 to 10 in steps of 3 gives 3, 6, 9, 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // The second test avoids dividing by a length near zero.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

bool approximately(float a, float b, float epsilon) {
    return std::abs(a - b) <= epsilon;
}

}  // namespace vantage
