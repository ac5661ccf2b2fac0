/*
 * Moves the player's body in fixed steps: steer() turns stick or axis input into a world direction
 * along the camera's yaw, and fixedUpdate() scales it by the current speed, adds the vertical
 * motion and moves the capsule. The grounded flag and velocity saved after one move feed the
 * animator, the footstep interval and the jump logic of the next step. Damage takes a separate
 * path through DamagePlayer(), which ends in the resume or fail page. Once Finalbulletnow is set,
 * both movement and damage stop here; awake() clears it.
 */
#include "game/player/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/controls/Controlsettings.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/PlayerBody.h"
#include "game/player/Virtualjoystick.h"
#include "game/weapons/GenericShooter_Assault.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game {

Ref<playercontroller> playercontroller::Obj;
bool playercontroller::Finalbulletnow = false;

VANTAGE_REGISTER(playercontroller, [](auto& t) {
    t.field("mycamera", &playercontroller::mycamera);
    t.field("jumpHeight", &playercontroller::jumpHeight);
    t.field("jumpinterval", &playercontroller::jumpinterval);
    t.field("nextjump", &playercontroller::nextjump);
    t.field("hitpoints", &playercontroller::hitpoints);
    t.field("nextstep", &playercontroller::nextstep);
    t.field("gravity", &playercontroller::gravity);
    t.field("speed", &playercontroller::speed);
    t.field("runspeed", &playercontroller::runspeed);
    t.field("dampTime", &playercontroller::dampTime);
    t.field("footSounds", &playercontroller::footSounds);
    t.field("Jumpsounds", &playercontroller::Jumpsounds);
    t.field("Hurtsounds", &playercontroller::Hurtsounds);
    t.field("weaponRoot", &playercontroller::weaponRoot);
    t.field("isenabled", &playercontroller::isenabled);
    t.field("myAudioSource", &playercontroller::myAudioSource);
    t.field("Hurtsoundsource", &playercontroller::Hurtsoundsource);
    t.field("mb_AutoMove", &playercontroller::mb_AutoMove);
    t.field("_Joystickinput", &playercontroller::_Joystickinput);
    t.field("Playercamanim", &playercontroller::Playercamanim);
    t.field("Allguns", &playercontroller::Allguns);
    t.field("MapCamera", &playercontroller::MapCamera);
    t.field("Mapset", &playercontroller::Mapset);
    t.field("WeaponDamagevalues", &playercontroller::WeaponDamagevalues);
    t.field("_walkspeed", &playercontroller::_walkspeed);
    t.field("Finalset", &playercontroller::Finalset);
    t.op("DamagePlayer", &playercontroller::DamagePlayer);
    t.op("Enablefinalbulletnow", &playercontroller::Enablefinalbulletnow);
})

namespace {

// Falls back on the global controller while start() has not yet taken its reference, or when that
// reference is empty.
UIcontrol* levelController(const Ref<UIcontrol>& taken) {
    return taken ? taken.get() : UIcontrol::Obj.get();
}

float cameraYaw(const Ref<GameObject>& camera) {
    return camera ? camera->transform().eulerAngles().y : 0.0f;
}

}  // namespace

void playercontroller::awake() {
    // The flag is static and outlives the level; left set from the last replay, it would freeze
    // the new player from his first step.
    Finalbulletnow = false;
    reference = GameObject::create("reference");
    Obj = this;
    selectWeapon();
}

void playercontroller::selectWeapon() {
    const int gun = Upgradepage::Gunindexvalue;
    // A bad index or an empty slot is only logged; the damage value below is still looked up.
    if (gun < 0 || gun >= int(Allguns.size()) || !Allguns[size_t(gun)]) {
        Log::error("player: no weapon ", gun, " in Allguns (", Allguns.size(), " weapons)");
    } else {
        GameObject& weapon = *Allguns[size_t(gun)];
        weapon.setActive(true);
        auto* rifle = weapon.getComponent<genericShooter>();
        if (!rifle) rifle = weapon.getComponentInChildren<genericShooter>();
        auto* assault = weapon.getComponentInChildren<GenericShooter_Assault>();
        if (rifle || assault) {
            // The slider's far end: a sniper's full zoom, past the toggle's view.
            const float full = rifle ? rifle->fullZoom() : assault->aimFOV;
            UIcontrol::Changefieldview = full;
            // With a full zoom of 15, Changefieldview becomes 15 and diffval 45, the span from a
            // view of 60 down to full zoom.
            UIcontrol::diffval = 60 - full;
        }
    }
    // Checked apart from Allguns because the two lists can differ in length; without an entry the
    // damage keeps its former value, 0 by default.
    if (gun >= 0 && gun < int(WeaponDamagevalues.size()))
        Assignweapondamagevalue = WeaponDamagevalues[size_t(gun)];
    else
        Log::error("player: no damage value for weapon ", gun);
}

void playercontroller::start() {
    _UIcontrolref = UIcontrol::Obj;
    // The map follows the body in world space, not as its child.
    if (MapCamera) MapCamera->transform().setParent(nullptr, true);
    if (Mapset) Mapset->transform().setParent(nullptr, true);
}

void playercontroller::onDestroy() {
    // The helper was created as an object of its own in awake(), so it has to be destroyed here by
    // hand.
    if (reference) Engine::current().world().destroy(reference.get());
    // Another player's awake() may have taken Obj over already; only its current holder may clear
    // it.
    if (Obj.get() == this) Obj.reset();
}

void playercontroller::steer() {
    const float yaw = cameraYaw(mycamera);
    if (reference) {
        // Only the yaw is copied, so looking up or down neither tilts nor shortens the walking
        // direction.
        reference->transform().setEulerAngles(Vec3(0, yaw, 0));
        forward = reference->transform().forward();
    }
    // Forward turned a quarter about the y axis: (0, 0, 1) gives (1, 0, 0), and (1, 0, 0) gives
    // (0, 0, -1).
    right = Vec3(forward.z, 0, -forward.x);
    float hor = 0, ver = 0;
    if (_Joystickinput) {
        hor = _Joystickinput->Horizontal();
        ver = _Joystickinput->Vertical();
    } else {
        hor = Input::get().getAxis("Horizontal");
        ver = Input::get().getAxis("Vertical");
    }
    targetDirection = right * hor + forward * ver;
}

namespace {
float walkBob(float speed) {
    return Controlsettings::on(Controlsettings::Reducedmotion) ? 0.0f : speed;
}
}  // namespace

void playercontroller::fixedUpdate() {
    // The last kill's replay flies from where the player stood and carries
    // its round with his rig: he stays put until the panel.
    if (Finalbulletnow) return;
    steer();
    PlayerBody body(gameObject());
    if (isenabled) body.setCapsule(true);
    // Grounded and velocity as of the body's last move: the capsule is switched
    // off between moves, which clears the controller's own record.
    PlayerBody::setBool(weaponRoot, "grounded", grounded_);
    const float c = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
    // Seconds between footsteps, shorter the faster the body moves: 0.375 at a speed of 8, 0.75 at
    // 4. Standing still gives infinity instead of a division by zero.
    stepinterval = c > 0 ? 3 / c : std::numeric_limits<float>::infinity();

    // Firing, zooming or crouching is each enough to slow the walk. The speed is set anew in every
    // step, so runspeed is the field to tune for normal walking.
    const bool slowed = raycastfire::IsShooting || UIcontrol::Enablezoom || UIcontrol::CheckCrouch;
    if (slowed) {
        PlayerBody::setFloat(weaponRoot, "speed", 0, dampTime, 1);
        speed = 4;
    } else {
        // Reduced motion: the weapon does not bob with the walk.
        PlayerBody::setFloat(weaponRoot, "speed", walkBob(c), dampTime, 0.2f);
        speed = runspeed;
    }

    const float dt = Time::fixedDeltaTime();
    if (grounded_) {
        groundStep(c);
    } else {
        // This makes jumpHeight a take-off speed, not a height: with the defaults of 2 and 20 the
        // rise is over after about 0.1 s.
        moveDirection.y -= gravity * dt;
        nextjump = float(Time::time()) + jumpinterval;  // no jump until well after landing
    }
    // Only x and z are replaced; y carries over from step to step, because gravity and jumps build
    // it up there.
    moveDirection.x = targetDirection.x * speed;
    moveDirection.z = targetDirection.z * speed;
    if (body.capsule()) {
        body.move(moveDirection * dt);
        grounded_ = body.grounded();
        velocity_ = body.velocity();
    }

    if (mb_AutoMove)
        autoMove();
    else
        body.setCapsule(false);  // the capsule only exists during the body's own move
}

void playercontroller::groundStep(float planarSpeed) {
    const double now = Time::time();
    const bool wantsJump = Input::get().getButton("Jump") || UIcontrol::CheckJump;
    // The button may stay pressed: a take-off and each airborne step push nextjump ahead, so a
    // held button jumps again only after the interval.
    if (wantsJump && now > nextjump) {
        nextjump = float(now) + jumpinterval;
        moveDirection.y = jumpHeight;
        jumping_ = true;
        PlayerBody::setBool(weaponRoot, "jump", true);
    } else if (jumping_) {
        // Reached on the first grounded step that starts no new jump, normally the landing, so
        // this sound marks the end of a jump.
        if (Hurtsoundsource && !Jumpsounds.empty() && Jumpsounds[0])
            Hurtsoundsource->playOneShot(Jumpsounds[0]);
        jumping_ = false;
        PlayerBody::setBool(weaponRoot, "jump", false);
    }
    // The threshold also protects nextstep: footstep() adds the interval to it, and the infinite
    // interval of a standing body would silence all later steps.
    if (planarSpeed >= 0.25f) footstep(stepinterval);
}

void playercontroller::footstep(float interval) {
    if (!myAudioSource || myAudioSource->isPlaying() || footSounds.empty()) return;
    const double now = Time::time();
    if (now <= nextstep) return;
    // Set before the clip is checked, so an empty slot costs one silent interval rather than a new
    // try in each step.
    nextstep = float(now) + interval;
    const auto& clip = footSounds[size_t(Random::range(0, int(footSounds.size())))];
    if (!clip) return;
    myAudioSource->clip = clip;
    myAudioSource->pitch = 0.98f + 0.1f * Random::value();
    myAudioSource->play();
}

// Supplies only the look and sound of walking; the body's move is already done. The pace climbs by
// 4.5 a second up to 8, which takes about 0.44 s from the default 6.
void playercontroller::autoMove() {
    PlayerBody(gameObject()).setCapsule(true);
    _walkspeed = std::min(8.0f, _walkspeed + 4.5f * Time::fixedDeltaTime());
    PlayerBody::setFloat(weaponRoot, "speed", walkBob(_walkspeed), dampTime, 0.4f);
    if (_walkspeed >= 0.5f) footstep(3 / _walkspeed);
}

void playercontroller::lateUpdate() {
    const float yaw = cameraYaw(mycamera);
    // A pitch of 90 looks straight down, and the yaw turns the map with the player's view.
    const Quat view = quatFromEuler(Vec3(90, yaw, 0));
    const Vec3 p = transform().position();
    if (MapCamera) MapCamera->transform().setPositionAndRotation(Vec3(p.x, 70, p.z), view);
    if (Mapset) Mapset->transform().setPositionAndRotation(p, view);
}

void playercontroller::DamagePlayer(float damage) {
    // Hits after death are dropped, so one death raises Resumecount and opens a page only once.
    if (IsDead || Finalbulletnow) return;
    hitpoints -= damage;
    if (hitpoints <= 0) {
        IsDead = true;
        Log::info("Dead now...");
        if (UIcontrol* ui = levelController(_UIcontrolref)) {
            ui->Resumecount += 1;
            // Counting from 0, the first two deaths offer to resume and the third fails the level.
            if (ui->Resumecount > 2)
                ui->ShowLevelFail();
            else
                ui->ShowResuemPage();
        }
    }
    hurtFeedback();
}

void playercontroller::hurtFeedback() {
    UIcontrol* ui = levelController(_UIcontrolref);
    if (!ui) return;
    if (ui->Healthvalue) ui->Healthvalue->setFillAmount(hitpoints / 100);
    if (ui->Hiteffect) {
        // The bounds are strict: exactly 60 points already shows Bloodlevel2, and exactly 30 shows
        // Bloodlevel3.
        ui->Hiteffect->sprite = hitpoints > 60   ? ui->Bloodlevel1
                                : hitpoints > 30 ? ui->Bloodlevel2
                                                 : ui->Bloodlevel3;
    }
    if (Hurtsoundsource && !Hurtsoundsource->isPlaying() && !Hurtsounds.empty()) {
        const auto& clip = Hurtsounds[size_t(Random::range(0, int(Hurtsounds.size())))];
        if (clip) {
            Hurtsoundsource->clip = clip;
            Hurtsoundsource->play();
        }
    }
    // Switched on last, so the effect appears with the sprite for the new health.
    if (ui->Hiteffect) ui->Hiteffect->gameObject().setActive(true);
}

void playercontroller::Enablefinalbulletnow() {
    if (Finalbulletnow) return;
    if (mycamera) {
        if (auto* look = mycamera->getComponent<CameraControllesAssaults>()) {
            look->setEnabled(false);
            look->Ignorenow = true;
        }
    }
    if (UIcontrol* ui = levelController(_UIcontrolref)) {
        // Scaled to nothing instead of switched off, so the controls' objects stay active.
        if (ui->Allcontrols) ui->Allcontrols->transform().setLocalScale(Vec3(0.0f));
        if (ui->Mapset) ui->Mapset->setActive(false);
        ui->DisEngageallAgents();
    }
    // Set before Finalset is switched on, so whatever wakes with it already finds the replay
    // running.
    Finalbulletnow = true;
    if (Finalset) Finalset->setActive(true);
}

void playercontroller::cameraTrigger(const char* trigger) {
    PlayerBody::setTrigger(Playercamanim, trigger);
}

}  // namespace vantage::game
