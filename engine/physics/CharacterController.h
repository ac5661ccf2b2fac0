#pragma once
#include "engine/physics/Collider.h"

namespace vantage {

// Bits of CharacterController::collisionFlags().
enum ControllerHit : int { kHitNone = 0, kHitSides = 1, kHitAbove = 2, kHitBelow = 4 };

// An upright capsule moved by move(): it slides along what it meets, climbs
// steps up to `stepOffset` and slopes up to `slopeLimit` degrees, and keeps
// `skinWidth` away from surfaces. The capsule ignores the object's scale.
// Dynamic bodies collide with it; it does not push them.
class CharacterController : public Collider {
    VANTAGE_COMPONENT(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;
    float minMoveDistance = 0.001f;

    // Moves by `delta` (world units) and returns the ControllerHit bits.
    int move(Vec3 delta);
    bool isGrounded() const { return (flags_ & kHitBelow) != 0; }
    int collisionFlags() const { return flags_; }
    // Displacement of the last move over the time step it was made in.
    Vec3 velocity() const { return velocity_; }

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> createShape() override;
    void appendTriangles(std::vector<Vec3>&, std::vector<int>&) const override {}
    bool standaloneAlways() const override { return true; }
    bool movesOnItsOwn() const override { return true; }
    void shapePose(Vec3& position, Quat& rotation) const override;
    void onDisable() override;

private:
    Vec3 slide(Vec3 from, Vec3 motion, int& flags);
    std::optional<SweepHit> sweepFrom(Vec3 from, Vec3 to);

    int flags_ = kHitNone;
    Vec3 velocity_{0.0f};
};

}  // namespace vantage
