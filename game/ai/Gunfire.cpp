/*
 * Counts down between shots and, when the time is up, sends a pooled bullet from this object
 * towards the player. update keeps the rhythm, canFire decides whether the shot may happen, and
 * fire aims, places and announces it. The character comes from a parent object and may be absent.
 */
#include "game/ai/Gunfire.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/access/Captions.h"
#include "game/ai/AIproperties.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Poolmanager.h"

namespace vantage::game {

VANTAGE_REGISTER(Gunfire, [](auto& t) {
    t.field("Firerate", &Gunfire::Firerate);
    t.field("Firstshot", &Gunfire::Firstshot);
    t.field("Spread", &Gunfire::Spread);
    t.field("Aimheight", &Gunfire::Aimheight);
    t.field("Shotsource", &Gunfire::Shotsource);
    t.field("Shotsound", &Gunfire::Shotsound);
})

void Gunfire::awake() {
    shooter_ = gameObject().getComponentInParent<AIproperties>();
}

void Gunfire::onEnable() {
    // Showing the effect again restarts the opening delay.
    wait_ = Firstshot;
}

bool Gunfire::canFire() const {
    // fire uses the player without a check of its own and depends on this one.
    if (!playercontroller::Obj || playercontroller::Finalbulletnow) return false;
    const AIproperties* ai = shooter_.get();
    if (!ai) return true;
    // Dead or frozen characters hold their fire.
    const Animator* anim = ai->_Playeranim.get();
    return !ai->Isdead && (!anim || anim->enabled());
}

void Gunfire::update() {
    wait_ -= Time::deltaTime();
    if (wait_ > 0.0f) return;
    // Adding keeps the overshoot: at a rate of 1.5, a wait of -0.02 becomes 1.48. A shot refused
    // by canFire is lost, not saved up.
    wait_ += Firerate;
    if (canFire()) fire();
}

void Gunfire::fire() {
    Poolmanager* pools = Poolmanager::Obj.get();
    if (!pools) return;
    const Vec3 from = transform().position();
    const Vec3 feet = playercontroller::Obj->transform().position();
    // One draw per statement: the order of a call's arguments is up to the
    // compiler, and a replay must scatter the same way on every target.
    const float sx = Random::range(-Spread, Spread);
    // Vertical scatter is narrower: a Spread of 0.6 gives up to 0.48 up or down.
    const float sy = Random::range(-Spread, Spread) * 0.8f;
    const float sz = Random::range(-Spread, Spread);
    const Vec3 scatter(sx, sy, sz);
    const Vec3 aim = feet + Vec3(0.0f, Aimheight, 0.0f) + scatter;
    GameObject* bullet = pools->Getriflebulletobj();
    if (!bullet) return;
    bullet->transform().setPositionAndRotation(from, lookRotation(aim - from));
    bullet->setActive(true);
    ++shots_;
    Captions::Hear(Captions::Shot, from);
    if (AudioSource* source = Shotsource.get(); source && Shotsound) source->playOneShot(Shotsound);
}

}  // namespace vantage::game
