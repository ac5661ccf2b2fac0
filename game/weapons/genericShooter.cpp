/*
 * Runs the sniper rifle frame by frame: it records reload progress, eases the camera zoom, moves
 * the rifle between hip and aim, then checks ammunition and the trigger. A shot in fire sets off
 * the ray firer, recoil, sound, animation and a delayed casing, and an empty magazine leads to
 * reload. Timed steps run as routines that talk to update through flags: isreloading holds back
 * fire, and canaim holds back aiming. onstart readies the rifle both at the start and when
 * doNormal brings it back, and resumes a reload that was cut off.
 */
#include "game/weapons/genericShooter.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ClipState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/level/Tutorial.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/RifleParts.h"
#include "game/weapons/raycastfire.h"
#include "game/weapons/weaponSway.h"

namespace vantage::game {

Ref<genericShooter> genericShooter::myScript;
float genericShooter::nextField = 60;
bool genericShooter::isreloading = false;

VANTAGE_REGISTER(genericShooter, [](auto& t) {
    t.field("normalposition", &genericShooter::normalposition);
    t.field("aimposition", &genericShooter::aimposition);
    t.field("retractPos", &genericShooter::retractPos);
    t.field("speed", &genericShooter::speed);
    t.field("aimFOV", &genericShooter::aimFOV);
    t.field("fullzoomFOV", &genericShooter::fullzoomFOV);
    t.field("normalFOV", &genericShooter::normalFOV);
    t.field("weaponaimFOV", &genericShooter::weaponaimFOV);
    t.field("weaponnormalFOV", &genericShooter::weaponnormalFOV);
    t.field("Cam", &genericShooter::Cam);
    t.field("weaponcamera", &genericShooter::weaponcamera);
    t.field("player", &genericShooter::player);
    t.field("weaponRoot", &genericShooter::weaponRoot);
    t.field("twohanded", &genericShooter::twohanded);
    t.field("rayfirer", &genericShooter::rayfirer);
    t.field("projectilecount", &genericShooter::projectilecount);
    t.field("currentammo", &genericShooter::currentammo);
    t.field("ammo", &genericShooter::ammo);
    t.field("ammoToReload", &genericShooter::ammoToReload);
    t.field("DelayForShoot", &genericShooter::DelayForShoot);
    t.field("timefire", &genericShooter::timefire);
    t.field("fireAnim", &genericShooter::fireAnim);
    t.field("reloadAnim", &genericShooter::reloadAnim);
    t.field("readyAnim", &genericShooter::readyAnim);
    t.field("fireAnimSpeed", &genericShooter::fireAnimSpeed);
    t.field("myAudioSource", &genericShooter::myAudioSource);
    t.field("fireAudioSource", &genericShooter::fireAudioSource);
    t.field("readySound", &genericShooter::readySound);
    t.field("reloadSound", &genericShooter::reloadSound);
    t.field("fireSound", &genericShooter::fireSound);
    t.field("emptySound", &genericShooter::emptySound);
    t.field("muzzle", &genericShooter::muzzle);
    t.field("shell", &genericShooter::shell);
    t.field("shellPos", &genericShooter::shellPos);
    t.field("shellejectdelay", &genericShooter::shellejectdelay);
    t.field("clipShell", &genericShooter::clipShell);
    t.field("GunMesh", &genericShooter::GunMesh);
    t.field("Hands", &genericShooter::Hands);
    t.field("Ignorenow", &genericShooter::Ignorenow);
    t.field("canaim", &genericShooter::canaim);
    t.field("canfire", &genericShooter::canfire);
    t.field("canreload", &genericShooter::canreload);
    t.field("weaponnextfield", &genericShooter::weaponnextfield);
    t.op("fire", &genericShooter::fire);
    t.op("reload", &genericShooter::reload);
    t.op("OnShoot", &genericShooter::OnShoot);
    t.op("doRetract", &genericShooter::doRetract);
    t.op("doNormal", &genericShooter::doNormal);
    t.op("onstart", &genericShooter::onstart);
})

namespace {

void stopSource(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->stop();
}

}  // namespace

void genericShooter::awake() {
    myScript = this;
}

void genericShooter::onDestroy() {
    // A rifle that woke later may already have taken the reference, and its entry must survive
    // this one's end.
    if (myScript.get() == this) myScript.reset();
}

// A clip player on the rifle itself wins over one on a child object. The result can be null, and
// callers check for that.
ClipPlayer* genericShooter::clips() const {
    if (ClipPlayer* c = getComponent<ClipPlayer>()) return c;
    return gameObject().getComponentInChildren<ClipPlayer>();
}

void genericShooter::start() {
    if (ClipPlayer* c = clips()) c->stop();
    onstart();
    if (GameObject* flash = muzzle.get()) flash->setActive(false);
    if (GameObject* body = player.get()) player_ = body->getComponent<playercontroller>();
    sway_ = getComponent<weaponSway>();
}

void genericShooter::onstart() {
    stopSource(myAudioSource);
    stopSource(fireAudioSource);
    retract = false;
    if (GameObject* root = weaponRoot.get())
        if (Animator* anim = root->getComponent<Animator>()) anim->setBool("twohanded", twohanded);
    // The rifle's own projectile count overrides whatever the ray firer was set up with.
    if (GameObject* firer = rayfirer.get())
        if (raycastfire* ray = firer->getComponent<raycastfire>())
            ray->projectilecount = projectilecount;
    ClipPlayer* player = clips();
    // Must come before the resume below: reload returns at once while a clip is playing.
    if (player) player->stop();
    if (isreloading) {
        // A reload cut off earlier (by doNormal or by leaving a level) resumes.
        reload();
        return;
    }
    if (GameObject* magazine = clipShell.get()) magazine->setActive(true);
    RifleParts::playFrom(myAudioSource.get(), readySound, 0);
    if (player) player->play(readyAnim);
    canfire = true;
}

void genericShooter::update() {
    // Freezes the whole rifle, including the shot timer and the zoom, until the flag is cleared.
    if (Ignorenow) return;
    const float dt = Time::deltaTime();
    sample();
    zoom(dt);
    if (retract) {
        canfire = false;
        transform().setLocalPosition(moveTowards(transform().localPosition(), retractPos, 5 * dt));
        weaponnextfield = weaponnormalFOV;
        nextField = normalFOV;
    }
    aimOrHip(dt);
    checkAmmunition();
    checkFire(dt);
}

// Keeps the latest position in the sound and in the reload clip. reload starts from these two
// values, so an interrupted one continues where it stopped. A missing source or clip leaves the
// last value standing.
void genericShooter::sample() {
    if (AudioSource* source = myAudioSource.get()) audioTime = source->time();
    if (ClipPlayer* player = clips())
        if (ClipState* state = player->state(reloadAnim)) frame = state->normalizedTime();
}

void genericShooter::zoom(float dt) {
    // Each frame closes a share of the remaining gap, so the zoom starts fast and settles softly.
    // With a frame of 0.02 s the main camera covers a tenth: from 65 towards 45 it goes to 63
    // first, then to 61.2. The cap of 1 keeps a long frame from overshooting the target.
    if (Camera* cam = weaponcamera.get())
        cam->fieldOfView += (weaponnextfield - cam->fieldOfView) * std::min(1.0f, 2 * dt);
    if (Camera* cam = Cam.get()) {
        cam->fieldOfView += (nextField - cam->fieldOfView) * std::min(1.0f, 5 * dt);
        // The look script gets the eased value, not the target, so it agrees with what the camera
        // shows in this frame.
        CameraControllesAssaults::_targetFieldOfView = cam->fieldOfView;
    }
}

void genericShooter::aimOrHip(float dt) {
    Input& input = Input::get();
    // canaim is off during a reload, so the rifle drops to the hip even while the aim input is
    // held.
    const bool aiming = (input.getKey(Key::Z) || UIcontrol::Enablezoom) && canaim;
    weaponSway* sway = sway_.get();
    if (sway) sway->doaim = aiming;
    const Vec3 target = aiming ? aimposition : normalposition;
    transform().setLocalPosition(moveTowards(transform().localPosition(), target, speed * dt));
    startRoutine(CamSwitching(!aiming, false));
    // These are only targets; zoom eases the cameras towards them in the following frames.
    weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
    nextField = aiming ? scopedField() : normalFOV;
    if (playercontroller* body = player_.get()) body->canrun = !aiming;
}

// The zoom slider's magnification while it is above its threshold, else the full scope.
// Without this the rifle would overwrite the slider's field of view in every frame.
float genericShooter::scopedField() const {
    // A slider at 0.05 or below counts as untouched. Above that the field narrows in proportion:
    // with a diffval of 40, a slider at 0.5 gives 60 - 20 = 40 degrees.
    if (UIcontrol* level = UIcontrol::Obj.get())
        if (Slider* slider = level->_Zoomslider.get(); slider && slider->value > 0.05f)
            return 60 - UIcontrol::diffval * slider->value;
    return aimFOV;
}

void genericShooter::checkAmmunition() {
    if (currentammo > 0) return;
    if (ammo <= 0) {
        canfire = false;
        canreload = false;
        if (RifleParts::primaryPressedThisFrame()) {
            if (AudioSource* source = myAudioSource.get(); source && emptySound)
                source->playOneShot(emptySound);
        } else {
            canreload = true;
        }
    } else {
        // reload refuses while a clip is still playing, so this call repeats in each frame until
        // the fire clip has ended and the reload can begin.
        reload();
    }
    Log::info("Reload now...");
}

void genericShooter::checkFire(float dt) {
    // The timer falls in every active frame, pressed or not, so a rifle that has rested fires at
    // once. Holding the trigger repeats the shot: with a DelayForShoot of 1.5, the next one leaves
    // in the first frame at least 1.5 s later.
    timefire -= dt;
    const bool pressed = Input::get().getKey(Key::F) || UIcontrol::Enableshoot;
    if (pressed && canfire && !isreloading && timefire <= 0) {
        fire();
        timefire = DelayForShoot;
    }
}

void genericShooter::fire() {
    invoke(&genericShooter::OnShoot, DelayForShoot);
    flashMuzzle();
    if (GameObject* firer = rayfirer.get()) firer->sendMessage(&raycastfire::fire);
    // The kick comes after the shot has left along the line of sight.
    if (CameraControllesAssaults* look = CameraControllesAssaults::myScript.get()) {
        const Camera* cam = Cam.get();
        const float field = cam ? cam->fieldOfView : normalFOV;
        // The kick shrinks with the field of view so that a close zoom stays usable. At 15 degrees
        // it is 1.8; at 65 the share would be 7.8 and is held at 2.5. Below 5 degrees the lower
        // limit of 0.6 applies.
        look->Recoil(std::clamp(field * kRecoilShare, kRecoilMin, kRecoilMax));
    }
    if (AudioSource* source = fireAudioSource.get(); source && fireSound) {
        // A random pitch between 0.98 and 1.08 keeps repeated shots from sounding identical.
        source->pitch = 0.98f + 0.1f * Random::range(0.0f, 1.0f);
        source->clip = fireSound;
        source->loop = false;
        source->play();
    }
    if (ClipPlayer* player = clips()) {
        if (ClipState* state = player->state(fireAnim)) state->speed = fireAnimSpeed;
        player->play(fireAnim);
    }
    --currentammo;
    startRoutine(ejectshell(shellejectdelay));
    // While the fire clip started above is playing this returns without effect, and
    // checkAmmunition starts the reload in a later frame.
    if (currentammo <= 0) reload();
    Log::info("No of times...");
}

// Through the scope the flash would sit on the reticle, over the target: it
// lights the scope's rim instead. Otherwise the muzzle's own flash shows.
void genericShooter::flashMuzzle() {
    const UIcontrol* level = UIcontrol::Obj.get();
    const bool scoped = level && level->Sniperscope && level->Sniperscope->enabled();
    if (scoped) {
        if (GameObject* rim = level->Scopeflashobj.get()) {
            rim->setActive(false);  // a fresh flash each shot
            rim->setActive(true);
        }
        return;
    }
    // A flash that is still active is left to run out instead of being started again.
    if (GameObject* flash = muzzle.get(); flash && !flash->activeSelf()) flash->setActive(true);
}

void genericShooter::reload() {
    ClipPlayer* player = clips();
    // Any playing clip blocks a reload, not just the reload clip, so callers that need one at once
    // must stop the player first.
    if ((player && player->isPlaying()) || !canreload) return;
    ClipState* state = player ? player->state(reloadAnim) : nullptr;
    const float length = state ? state->length() : 0.0f;
    const float p = frame;
    // Only the rest of the clip is waited for. With a clip of 3 s cut off at a quarter, the reload
    // lasts another 2.25 s and the magazine stays hidden for 1.5 - 0.75 = 0.75 s. Without a reload
    // clip the length is 0 and both waits are 0.
    startRoutine(setreload(length - length * p));
    startRoutine(deactivateShell(0.5f * length - length * p));
    RifleParts::playFrom(myAudioSource.get(), reloadSound, audioTime);
    if (state) {
        state->setNormalizedTime(p);
        player->play(reloadAnim);
    }
    // Never more than the reserve holds, so ammo cannot go below zero: with 20 to load and 12
    // left, 12 rounds move and the reserve ends at 0. The rounds count from the start of the
    // reload, while isreloading still holds back fire.
    const int n = std::min(ammoToReload, ammo);
    ammoToReload = n;
    ammo -= n;
    currentammo += n;
    if (UIcontrol* level = UIcontrol::Obj.get())
        if (Image* scope = level->Sniperscope.get()) scope->setEnabled(false);
    Tutorial::Report(Tutorial::Action::Reloaded);
}

void genericShooter::OnShoot() {
    canfire = true;
}

void genericShooter::doRetract() {
    retract = true;
}

void genericShooter::doNormal() {
    // Cleared before onstart, which plays the ready clip or picks up a reload that was under way.
    retract = false;
    onstart();
}

Routine genericShooter::setreload(float waitTime) {
    // Set before the wait and cleared after it. If the routine is cut off in between, the static
    // flag stays set, and that is how onstart knows there is a reload to resume.
    isreloading = true;
    canaim = false;
    co_await waitSeconds(waitTime);
    isreloading = false;
    canaim = true;
}

Routine genericShooter::deactivateShell(float waitTime) {
    if (GameObject* magazine = clipShell.get()) magazine->setActive(false);
    // The wait is zero or negative once half of the clip has passed: 3 s cut off at 0.6 gives 1.5
    // - 1.8 = -0.3. The magazine then comes back in the next frame.
    if (waitTime > 0)
        co_await waitSeconds(waitTime);
    else
        co_await nextFrame();
    // Looked up again because the object may have been destroyed during the wait.
    if (GameObject* magazine = clipShell.get()) magazine->setActive(true);
}

// True shows the rifle model and hides the scope overlay, false does the reverse. The state is the
// one passed in at the call, applied 0.05 s later, so the swap trails the aim input slightly.
Routine genericShooter::CamSwitching(bool Is_CamState, bool) {
    co_await waitSeconds(0.05f);
    setModelVisible(Is_CamState);
    if (UIcontrol* level = UIcontrol::Obj.get())
        if (Image* scope = level->Sniperscope.get()) scope->setEnabled(!Is_CamState);
}

void genericShooter::setModelVisible(bool visible) {
    // Empty entries in the list are skipped, so a part may be missing or already destroyed.
    for (const auto& part : GunMesh)
        if (GameObject* obj = part.get()) RifleParts::setVisible(*obj, visible);
    if (GameObject* hands = Hands.get()) RifleParts::setVisible(*hands, visible);
}

Routine genericShooter::ejectshell(float waitTime) {
    co_await waitSeconds(waitTime);
    ejectOne();
}

void genericShooter::ejectOne() {
    // The pool holds at most kMaxShells casings. While all of them are still active the shot
    // throws none. Without a shellPos the casing leaves from the rifle's own position.
    RifleParts::ejectCasing(Bulletshells, shell, shellPos.get(), transform());
}

}  // namespace vantage::game
