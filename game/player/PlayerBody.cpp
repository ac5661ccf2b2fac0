/*
 * Passes requests to the body's CharacterController and the rig's Animator, looking the component
 * up on each call instead of keeping a pointer that could go stale. Without a controller the body
 * reads as not grounded and with zero velocity, and moves do nothing.
 */
#include "game/player/PlayerBody.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"

namespace vantage::game {

// False both for a missing controller and for a disabled one; callers cannot tell them apart.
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

void PlayerBody::setBool(const Ref<GameObject>& rig, const char* name, bool value) {
    // Covers two cases: an empty rig reference and a rig object that has no Animator.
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

}  // namespace vantage::game
