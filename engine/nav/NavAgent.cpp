/*
 * Moves an agent along a list of path corners, one step a frame. setDestination() asks NavMesh for
 * the corners, and step(), called by NavMesh for enabled agents, walks them from next_ onward with
 * acceleration, braking and turning. A path exists while a destination is set and next_ is short
 * of the end. The agent remembers the mesh version it planned on and plans again when that
 * changes.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"
#include "engine/nav/NavMesh.h"

namespace vantage {

void NavAgent::onEnable() {
    NavMesh::get().addAgent(*this);
    registered_ = true;
}

void NavAgent::onDisable() {
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    if (!registered_) return;
    registered_ = false;
    // Uses find() and not get(), so disabling an agent during shutdown does not create a new
    // NavMesh.
    if (NavMesh* nav = NavMesh::find()) nav->removeAgent(*this);
}

bool NavAgent::setDestination(Vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    return replan();
}

bool NavAgent::replan() {
    NavMesh& nav = NavMesh::get();
    // The mesh has to be built before its version is read; building raises the version, and
    // reading it earlier would cause a needless replan on the next step.
    nav.ensureBuilt();
    meshVersion_ = nav.version();
    next_ = 0;
    if (nav.findPath(transform().position(), destination_, corners_)) return true;
    // Logged once in the agent's life, since replans can repeat the same failure.
    if (!warned_) {
        warned_ = true;
        Log::error("NavAgent on '", gameObject().name(),
                   "': no navigation path; walking straight to the destination");
    }
    corners_ = {destination_};
    return false;
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        velocity_ = Vec3(0.0f);
        currentSpeed_ = 0.0f;
    }
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    corners_.clear();
    next_ = 0;
    velocity_ = Vec3(0.0f);
}

void NavAgent::warp(Vec3 position) {
    transform().setPosition(position);
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    // The old corners start from the place the agent has just left.
    if (hasDestination_) replan();
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0.0f;
    Vec3 at = transform().position();
    float total = 0.0f;
    // Sums the legs from the agent through each corner left: from (0,0,0) with corners (3,0,0) and
    // (3,0,4) it is 3 + 4 = 7.
    for (size_t i = next_; i < corners_.size(); ++i) {
        total += glm::distance(at, corners_[i]);
        at = corners_[i];
    }
    return total;
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
    direction.y = 0.0f;
    if (!updateRotation || glm::length(direction) < 1e-5f) return;
    // Yaw 0 faces +z, so x comes first: direction (1, 0, 0) gives 90 degrees.
    const float target = stable::atan2(direction.x, direction.z) * kRad2Deg;
    Vec3 euler = transform().eulerAngles();
    const float turn = deltaAngle(euler.y, target);
    const float most = angularSpeed * dt;
    // Turns the short way round by at most angularSpeed * dt; 120 degrees per second over 0.05 s
    // allows 6 degrees.
    euler.y += std::clamp(turn, -most, most);
    transform().setEulerAngles({0.0f, euler.y, 0.0f});
}

void NavAgent::step(float dt) {
    // A zero dt would divide by zero in the velocity below.
    if (dt <= 0.0f) return;
    if (hasDestination_ && NavMesh::get().version() != meshVersion_) replan();
    if (!hasPath() || stopped_) {
        velocity_ = Vec3(0.0f);
        currentSpeed_ = 0.0f;
        return;
    }
    const float remaining = remainingDistance();
    const float toStop = remaining - stoppingDistance;
    if (toStop <= 1e-3f) {
        // Ends the path, so hasPath() turns false. With a stopping distance the path is kept, and
        // the agent walks on if something moves it away again.
        if (stoppingDistance <= 0.0f) next_ = corners_.size();  // arrived
        velocity_ = Vec3(0.0f);
        currentSpeed_ = 0.0f;
        return;
    }
    float target = speed;
    if (autoBraking && acceleration > 0.0f)
        target = std::min(target, std::sqrt(2.0f * acceleration * toStop));
    currentSpeed_ = moveTowards(currentSpeed_, target, acceleration * dt);
    float travel = std::min(currentSpeed_ * dt, toStop);
    const Vec3 start = transform().position();
    Vec3 pos = start;
    // One frame may pass several corners: with 1.0 to travel and a corner 0.4 away, the other 0.6
    // goes into the next leg. A zero-length leg takes the first branch, so travel / d never
    // divides by zero.
    while (travel > 0.0f && next_ < corners_.size()) {
        const Vec3 seg = corners_[next_] - pos;
        const float d = glm::length(seg);
        if (d <= travel) {
            pos = corners_[next_++];
            travel -= d;
        } else {
            pos += seg * (travel / d);
            travel = 0.0f;
        }
    }
    transform().setPosition(pos);
    // Measured from the actual displacement, so rounding a corner reads slower than currentSpeed_.
    velocity_ = (pos - start) / dt;
    turnTowards(pos - start, dt);
}

VANTAGE_REGISTER(NavAgent, [](auto& t) {
    t.field("speed", &NavAgent::speed);
    t.field("acceleration", &NavAgent::acceleration);
    t.field("angularSpeed", &NavAgent::angularSpeed);
    t.field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("radius", &NavAgent::radius);
    t.field("height", &NavAgent::height);
    t.field("autoBraking", &NavAgent::autoBraking);
    t.field("updateRotation", &NavAgent::updateRotation);
})

}  // namespace vantage
