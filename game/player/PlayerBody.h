#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The player's collision capsule and the animators of its rig, in one place:
// what the player controller needs of the physics and animation systems.
class PlayerBody {
public:
    explicit PlayerBody(GameObject& body) : body_(body) {}

    bool capsule() const;
    void setCapsule(bool on);
    bool grounded() const;
    Vec3 velocity() const;
    void move(Vec3 delta);

    // Parameters of the animator on `rig`; nothing when it has none.
    static void setBool(const Ref<GameObject>& rig, const char* name, bool value);
    static void setFloat(const Ref<GameObject>& rig, const char* name, float value, float dampTime,
                         float deltaTime);
    static void setTrigger(const Ref<GameObject>& rig, const char* name);

private:
    GameObject& body_;
};

}  // namespace vantage::game
