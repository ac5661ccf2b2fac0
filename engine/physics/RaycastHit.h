#pragma once
#include "engine/core/Math.h"

namespace vantage {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What a ray struck. `gameObject` is the collider's own object; `transform` is
// the body's: the rigid body's object when the collider belongs to one.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
};

// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Collide };

inline constexpr uint32_t kAllLayers = 0xffffffffu;

inline constexpr uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

}  // namespace vantage
