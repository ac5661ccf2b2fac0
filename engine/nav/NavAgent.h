#pragma once
#include <vector>
#include "engine/core/SlotList.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage {

// Follows a Detour path to its destination, moving its Transform once per
// frame (see NavMesh). Paths are planned at once, so pathPending() is always
// false. Without a navigation mesh, or off it, the agent heads straight for
// its destination. A disabled or stopped agent stands still.
class NavAgent : public Component {
    VANTAGE_COMPONENT(NavAgent)
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
    bool updateRotation = true;

    // Plans a path; false when the agent had to fall back to a straight line.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    // Along the path from where the agent stands; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasDestination_ && next_ < corners_.size(); }
    bool pathPending() const { return false; }
    Vec3 velocity() const { return velocity_; }
    void warp(Vec3 position);
    void resetPath();
    const std::vector<Vec3>& corners() const { return corners_; }

    void onEnable() override;
    void onDisable() override;

    // Navigation side.
    void step(float dt);
    void detach() { registered_ = false; }
    // Its place in its system's list.
    ListSlot& listSlot() { return listSlot_; }

private:
    ListSlot listSlot_;
    bool replan();
    void turnTowards(Vec3 direction, float dt);

    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    std::vector<Vec3> corners_;
    size_t next_ = 0;
    float currentSpeed_ = 0.0f;
    Vec3 velocity_{0.0f};
    bool stopped_ = false;
    bool registered_ = false;
    bool warned_ = false;
    uint64_t meshVersion_ = 0;
};

}  // namespace vantage
