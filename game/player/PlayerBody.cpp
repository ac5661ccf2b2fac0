#include "game/player/PlayerBody.h"

#if __has_include("engine/physics/CharacterController.h")
#include "engine/physics/CharacterController.h"
#define VANTAGE_HAS_CHARACTER_CONTROLLER 1
#endif
#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define VANTAGE_HAS_ANIMATOR 1
#endif

namespace vantage::game {

#ifdef VANTAGE_HAS_CHARACTER_CONTROLLER
bool PlayerBody::capsule() const {
    const auto* c = body_.getComponent<CharacterController>();
    return c && c->enabled();
}
void PlayerBody::setCapsule(bool on) {
    if (auto* c = body_.getComponent<CharacterController>()) c->setEnabled(on);
}
bool PlayerBody::grounded() const {
    const auto* c = body_.getComponent<CharacterController>();
    return c && c->isGrounded();
}
Vec3 PlayerBody::velocity() const {
    const auto* c = body_.getComponent<CharacterController>();
    return c ? c->velocity() : Vec3(0.0f);
}
void PlayerBody::move(Vec3 delta) {
    if (auto* c = body_.getComponent<CharacterController>()) c->move(delta);
}
#else
// Until the physics system lands the body stands still in the air.
bool PlayerBody::capsule() const {
    return false;
}
void PlayerBody::setCapsule(bool) {}
bool PlayerBody::grounded() const {
    return false;
}
Vec3 PlayerBody::velocity() const {
    return Vec3(0.0f);
}
void PlayerBody::move(Vec3) {}
#endif

#ifdef VANTAGE_HAS_ANIMATOR
void PlayerBody::setBool(const Ref<GameObject>& rig, const char* name, bool value) {
    if (Animator* a = rig ? rig->getComponent<Animator>() : nullptr) a->setBool(name, value);
}
void PlayerBody::setFloat(const Ref<GameObject>& rig, const char* name, float value, float dampTime,
                          float deltaTime) {
    if (Animator* a = rig ? rig->getComponent<Animator>() : nullptr)
        a->setFloat(name, value, dampTime, deltaTime);
}
void PlayerBody::setTrigger(const Ref<GameObject>& rig, const char* name) {
    if (Animator* a = rig ? rig->getComponent<Animator>() : nullptr) a->setTrigger(name);
}
#else
void PlayerBody::setBool(const Ref<GameObject>&, const char*, bool) {}
void PlayerBody::setFloat(const Ref<GameObject>&, const char*, float, float, float) {}
void PlayerBody::setTrigger(const Ref<GameObject>&, const char*) {}
#endif

}  // namespace vantage::game
