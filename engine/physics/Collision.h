#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards the receiver.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
};

// A new contact as seen by one side: everything here describes the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // Receiver's velocity minus the other's, just before the step.
    Vec3 relativeVelocity{0.0f};
};

}  // namespace vantage
