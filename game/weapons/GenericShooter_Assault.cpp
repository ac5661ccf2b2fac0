/*
 * Drives an automatic rifle from a per-frame update: it eases the cameras, moves the rifle between
 * hip and aim, reloads an empty magazine and then looks at the trigger. Firing and reloading share
 * one state number, set through setAnimCount; a shot starts only at 0, and delayed calls bring the
 * number back there. Routines run beside it for the reload block, the magazine model, the casing
 * and the hiding of parts while aiming. onstart readies the rifle, both at the start and when
 * doNormal brings it back from a retract.
 */
#include "game/weapons/GenericShooter_Assault.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/level/Tutorial.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/RifleParts.h"
#include "game/weapons/raycastfire.h"
#include "game/weapons/weaponSway.h"

namespace vantage::game {

Ref<GenericShooter_Assault> GenericShooter_Assault::myScript;

VANTAGE_REGISTER(GenericShooter_Assault, [](auto& t) {
    using G = GenericShooter_Assault;
    t.field("normalposition", &G::normalposition);
    t.field("aimposition", &G::aimposition);
    t.field("retractPos", &G::retractPos);
    t.field("speed", &G::speed);
    t.field("aimFOV", &G::aimFOV);
    t.field("normalFOV", &G::normalFOV);
    t.field("weaponaimFOV", &G::weaponaimFOV);
    t.field("weaponnormalFOV", &G::weaponnormalFOV);
    t.field("Cam", &G::Cam);
    t.field("weaponcamera", &G::weaponcamera);
    t.field("player", &G::player);
    t.field("weaponRoot", &G::weaponRoot);
    t.field("twohanded", &G::twohanded);
    t.field("rayfirer", &G::rayfirer);
    t.field("projectilecount", &G::projectilecount);
    t.field("currentammo", &G::currentammo);
    t.field("ammo", &G::ammo);
    t.field("ammoToReload", &G::ammoToReload);
    t.field("DelayForShoot", &G::DelayForShoot);
    t.field("myAudioSource", &G::myAudioSource);
    t.field("fireAudioSource", &G::fireAudioSource);
    t.field("readySound", &G::readySound);
    t.field("reloadSound", &G::reloadSound);
    t.field("fireSound", &G::fireSound);
    t.field("emptySound", &G::emptySound);
    t.field("muzzle", &G::muzzle);
    t.field("shell", &G::shell);
    t.field("shellPos", &G::shellPos);
    t.field("shellejectdelay", &G::shellejectdelay);
    t.field("clipShell", &G::clipShell);
    t.field("GunMesh", &G::GunMesh);
    t.field("Ignorenow", &G::Ignorenow);
    t.field("canaim", &G::canaim);
    t.field("canfire", &G::canfire);
    t.field("canreload", &G::canreload);
    t.field("weaponnextfield", &G::weaponnextfield);
    t.op("fire", &G::fire);
    t.op("reload", &G::reload);
    t.op("OnShoot", &G::OnShoot);
    t.op("doRetract", &G::doRetract);
    t.op("doNormal", &G::doNormal);
    t.op("onstart", &G::onstart);
    t.op("CheckFire", &G::CheckFire);
    t.op("AnimExit", &G::AnimExit);
    t.op("ReloadClip", &G::ReloadClip);
})

void GenericShooter_Assault::awake() {
    myScript = this;
}

void GenericShooter_Assault::onDestroy() {
    // Cleared only while it still points here, so destroying an old rifle does not drop a newer
    // one that has taken its place.
    if (myScript.get() == this) myScript.reset();
}

Animator* GenericShooter_Assault::animator() const {
    return getComponent<Animator>();
}

// The copy is what fire tests, so the rate of fire holds even without an animator.
void GenericShooter_Assault::setAnimCount(int value) {
    animCount_ = value;
    if (Animator* anim = animator()) anim->setInteger("AnimCount", value);
}

void GenericShooter_Assault::start() {
    setAnimCount(0);
    onstart();
    if (GameObject* flash = muzzle.get()) flash->setActive(false);
    if (GameObject* body = player.get()) player_ = body->getComponent<playercontroller>();
    sway_ = getComponent<weaponSway>();
}

void GenericShooter_Assault::onstart() {
    if (AudioSource* s = myAudioSource.get()) s->stop();
    if (AudioSource* s = fireAudioSource.get()) s->stop();
    retract = false;
    if (GameObject* root = weaponRoot.get())
        if (Animator* anim = root->getComponent<Animator>()) anim->setBool("twohanded", twohanded);
    // The firer has a projectilecount of its own, so the rifle's value is copied over whenever the
    // rifle is readied.
    if (GameObject* firer = rayfirer.get())
        if (raycastfire* ray = firer->getComponent<raycastfire>())
            ray->projectilecount = projectilecount;
    setAnimCount(0);
    if (isreloading) {
        reload();
        return;
    }
    if (GameObject* magazine = clipShell.get()) magazine->setActive(true);
    RifleParts::playFrom(myAudioSource.get(), readySound, 0);
    canfire = true;
}

void GenericShooter_Assault::update() {
    if (Ignorenow) return;
    const float dt = Time::deltaTime();
    // Sampled each frame because onstart stops the source before it restarts an unfinished reload;
    // reload passes this last position to playFrom.
    if (AudioSource* source = myAudioSource.get()) audioTime = source->time();
    zoom(dt);
    if (retract) {
        // Clearing retract alone does not allow firing again: canfire goes back to true at the end
        // of onstart, which doNormal runs.
        canfire = false;
        transform().setLocalPosition(moveTowards(transform().localPosition(), retractPos, 5 * dt));
        weaponnextfield = weaponnormalFOV;
        nextField = normalFOV;
    }
    aimOrHip(dt);
    checkAmmunition();
    checkFire();
}

void GenericShooter_Assault::zoom(float dt) {
    // Closes a share of the remaining gap each frame: at 0.02 s the share is 0.1, so a view at 65
    // heading for 45 goes to 63. The cap at 1 keeps a frame longer than 0.2 s from overshooting.
    const float k = std::min(1.0f, 5 * dt);
    if (Camera* cam = weaponcamera.get())
        cam->fieldOfView += (weaponnextfield - cam->fieldOfView) * k;
    if (Camera* cam = Cam.get()) {
        cam->fieldOfView += (nextField - cam->fieldOfView) * k;
        CameraControllesAssaults::_targetFieldOfView = cam->fieldOfView;
    }
}

void GenericShooter_Assault::aimOrHip(float dt) {
    const bool aiming = (Input::get().getKey(Key::Z) || UIcontrol::Enablezoom) && canaim;
    if (weaponSway* sway = sway_.get()) sway->doaim = aiming;
    const Vec3 target = aiming ? aimposition : normalposition;
    // Raising the rifle to aim goes at twice the speed of lowering it.
    const float step = (aiming ? 2 * speed : speed) * dt;
    transform().setLocalPosition(moveTowards(transform().localPosition(), target, step));
    // Each frame starts its own routine with that frame's state, so the parts in GunMesh follow
    // the aim 0.05 s later.
    startRoutine(CamSwitching(!aiming, false));
    weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
    nextField = aiming ? aimFOV : normalFOV;
    if (playercontroller* body = player_.get()) body->canrun = !aiming;
}

// An empty magazine reloads by itself while the reserve lasts; with both empty, firing is blocked
// and a press plays the empty click.
void GenericShooter_Assault::checkAmmunition() {
    if (currentammo > 0) return;
    if (ammo > 0) {
        reload();
        return;
    }
    canfire = false;
    canreload = false;
    if (RifleParts::primaryPressedThisFrame()) {
        if (AudioSource* source = myAudioSource.get(); source && emptySound)
            source->playOneShot(emptySound);
    } else {
        canreload = true;
    }
}

void GenericShooter_Assault::checkFire() {
    const bool pressed = Input::get().getKey(Key::F) || UIcontrol::Enableshoot;
    if (pressed && canfire && !isreloading) fire();
    // Both calls can happen in one frame; the second then returns at once, because the first has
    // left AnimCount above 0.
    if (Is_Fire && Is_ReadyShoot) fire();
}

// Differs from checkFire only in the capital letter: this one records the held trigger in Is_Fire,
// the other acts on it each frame.
void GenericShooter_Assault::CheckFire(bool Is_FireInput) {
    if (canfire && !isreloading) Is_Fire = Is_FireInput;
}

void GenericShooter_Assault::fire() {
    // This sets the rate of fire: a shot holds the count at 1 for kShotTime, 0.1 s, so at most
    // about ten shots leave per second however often fire is called.
    if (animCount_ != 0) return;
    Is_ReadyShoot = false;
    invoke(&GenericShooter_Assault::OnShoot, DelayForShoot);
    if (GameObject* flash = muzzle.get(); flash && !flash->activeSelf()) flash->setActive(true);
    if (GameObject* firer = rayfirer.get()) firer->sendMessage(&raycastfire::fire);
    if (AudioSource* source = fireAudioSource.get(); source && fireSound) {
        // The pitch falls between 0.98 and 1.08, so repeated shots do not sound identical.
        source->pitch = 0.98f + 0.1f * Random::range(0.0f, 1.0f);
        source->clip = fireSound;
        source->loop = false;
        source->play();
    }
    setAnimCount(1);
    --currentammo;
    startRoutine(ejectshell(shellejectdelay));
    // The last round hands AnimCount over to the reload and returns before the AnimExit below is
    // scheduled, which would otherwise end the reload animation after 0.1 s.
    if (currentammo <= 0) {
        Is_Fire = false;
        reload();
        return;
    }
    invoke(&GenericShooter_Assault::AnimExit, kShotTime);
}

void GenericShooter_Assault::reload() {
    startRoutine(setreload(kReloadBlock));
    startRoutine(deactivateShell(kMagazineOut));
    RifleParts::playFrom(myAudioSource.get(), reloadSound, audioTime);
    // The timeline runs from this reload's start, whatever an earlier one left pending.
    cancelInvoke(&GenericShooter_Assault::AnimExit);
    cancelInvoke(&GenericShooter_Assault::ReloadClip);
    // AnimCount stays at 2 for 0.75 s, then at 3 for 1 s, and is 0 again after 1.75 s. isreloading
    // ends earlier, at 1.35 s, so for the last 0.4 s it is AnimCount that holds fire back.
    setAnimCount(2);
    invoke(&GenericShooter_Assault::ReloadClip, kClipOut);
    // The smaller number keeps the reserve from going below zero: 20 out of 200 leaves 180, while
    // 12 left loads 12 and leaves 0. The rounds count as loaded at once, before the animation
    // ends.
    const int n = std::min(ammoToReload, ammo);
    ammoToReload = n;
    ammo -= n;
    currentammo = n;
    Tutorial::Report(Tutorial::Action::Reloaded);
}

void GenericShooter_Assault::ReloadClip() {
    setAnimCount(3);
    invoke(&GenericShooter_Assault::AnimExit, kClipIn);
}

void GenericShooter_Assault::AnimExit() {
    setAnimCount(0);
}

void GenericShooter_Assault::OnShoot() {
    Is_ReadyShoot = true;
}

void GenericShooter_Assault::doRetract() {
    retract = true;
}

void GenericShooter_Assault::doNormal() {
    retract = false;
    onstart();
}

// Blocks aiming as well as firing, so a rifle held at the aim drops to the hip for the length of
// the wait.
Routine GenericShooter_Assault::setreload(float waitTime) {
    isreloading = true;
    canaim = false;
    co_await waitSeconds(waitTime);
    isreloading = false;
    canaim = true;
}

Routine GenericShooter_Assault::deactivateShell(float waitTime) {
    if (GameObject* magazine = clipShell.get()) magazine->setActive(false);
    co_await waitSeconds(waitTime);
    // Looked up again after the wait instead of keeping the pointer, since the magazine object may
    // be gone by then.
    if (GameObject* magazine = clipShell.get()) magazine->setActive(true);
}

// True shows the parts and false hides them; the second argument is ignored.
Routine GenericShooter_Assault::CamSwitching(bool Is_CamState, bool) {
    co_await waitSeconds(0.05f);
    for (const auto& part : GunMesh)
        if (GameObject* obj = part.get()) RifleParts::setVisible(*obj, Is_CamState);
}

Routine GenericShooter_Assault::ejectshell(float waitTime) {
    co_await waitSeconds(waitTime);
    // Runs after the delay, so the casing starts from where the rifle is by then, not from where
    // the shot was fired.
    RifleParts::ejectCasing(Bulletshells, shell, shellPos.get(), transform());
}

}  // namespace vantage::game
