#pragma once
// Math types and helpers. The world uses +Y up, +Z forward, +X right; Euler
// angles are degrees applied Z, then X, then Y (roll, pitch, yaw).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace vantage {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Quaternion from Euler degrees (x pitch, y yaw, z roll), order Z then X then Y.
Quat quatFromEuler(Vec3 degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, Vec3 axis);
// Shortest-arc spherical interpolation, as glm::slerp, on the stable functions.
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
float wrapAngle360(float degrees);
// Signed angle in (-180, 180].
float deltaAngle(float from, float to);
float clamp01(float v);
float lerp(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
bool approximately(float a, float b, float epsilon = 1e-5f);

}  // namespace vantage
