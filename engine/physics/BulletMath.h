#pragma once
// Conversions between our math types and Bullet's (sources only).
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace vantage {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace vantage
