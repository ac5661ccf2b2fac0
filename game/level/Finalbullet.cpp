#include "game/level/Finalbullet.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/GenericShooter_Assault.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/Poolmanager.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"

namespace vantage::game {

Vec3 Finalbullet::Finalcharacterpos{0.0f};

VANTAGE_REGISTER(Finalbullet, [](auto& t) {
    t.field("Bulletobj", &Finalbullet::Bulletobj);
    t.field("Maincamera", &Finalbullet::Maincamera);
    t.field("Weaponcamera", &Finalbullet::Weaponcamera);
    t.field("Followcamera", &Finalbullet::Followcamera);
    t.field("Bullettransform", &Finalbullet::Bullettransform);
    t.field("Allanimators", &Finalbullet::Allanimators);
    t.field("speed", &Finalbullet::speed);
    t.field("Clips", &Finalbullet::Clips);
    t.field("Source", &Finalbullet::Source);
    t.field("Allweapons", &Finalbullet::Allweapons);
    t.field("Trail", &Finalbullet::Trail);
    t.op("Enablemovenow", &Finalbullet::Enablemovenow);
})

namespace {

Hitbox* hitboxOf(Collider& c) {
    if (Hitbox* box = c.gameObject().getComponent<Hitbox>()) return box;
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject().getComponent<Hitbox>() : nullptr;
}

void playOnce(AudioSource* source, const std::vector<std::shared_ptr<AudioClip>>& clips,
              size_t index) {
    if (!source || index >= clips.size() || !clips[index]) return;
    source->loop = false;
    source->clip = clips[index];
    source->play();
}

}  // namespace

void Finalbullet::onEnable() {
    aimAlongLineOfFire();
    if (Camera* cam = Maincamera.get()) cam->cullingMask = 0;
    if (Camera* cam = Weaponcamera.get()) cam->cullingMask = 0;
    for (const auto& weapon : Allweapons)
        if (weapon) weapon->setActive(false);
    const int gun = Upgradepage::Gunindexvalue;
    if (gun >= 0 && size_t(gun) < Allweapons.size() && Allweapons[size_t(gun)])
        Allweapons[size_t(gun)]->setActive(true);
    if (!Allanimators.empty() && Allanimators[0])
        Allanimators[0]->transform().setLocalScale(Vec3(0.0f));
    if (Camera* cam = Followcamera.get()) cam->fieldOfView = kStartFov;
    if (Rigidbody* body = Bulletobj.get()) body->setKinematic(false);
    invoke(&Finalbullet::Enablemovenow, 0.15f);
    if (playercontroller* player = playercontroller::Obj.get())
        distance = glm::distance(player->transform().position(), Finalcharacterpos);
    playOnce(Source.get(), Clips, 0);
    _Layermaskval = int(~layerBit(18));
}

// The rig waits at the player; turn the bullet onto the last shot's ray so it
// flies where the rifle hit.
void Finalbullet::aimAlongLineOfFire() {
    GameObject* firer = nullptr;
    if (genericShooter* rifle = genericShooter::myScript.get())
        firer = rifle->rayfirer.get();
    else if (GenericShooter_Assault* assault = GenericShooter_Assault::myScript.get())
        firer = assault->rayfirer.get();
    raycastfire* ray = firer ? firer->getComponent<raycastfire>() : nullptr;
    if (!ray || !ray->hit) return;
    const Vec3 from = firer->transform().position();
    const Vec3 dir = ray->hit->point - from;
    if (glm::length(dir) < 1e-4f) return;
    Transform& bullet = Bulletobj ? Bulletobj->transform() : transform();
    bullet.setPositionAndRotation(from, lookRotation(glm::normalize(dir)));
}

void Finalbullet::Enablemovenow() {
    Movenow = true;
}

void Finalbullet::fixedUpdate() {
    if (!Movenow) return;
    Rigidbody* body = Bulletobj.get();
    Transform& bullet = body ? body->transform() : transform();
    const float stepSpeed = speed;
    if (body && !impacted_) body->setVelocity(bullet.forward() * speed);
    // The cap wins over the usual minimum: a target under a unit away is
    // approached below the step speed.
    speed = std::min(std::max(speed + kSpeedStep, kSpeedStep), distance * 0.5f);
    if (Camera* cam = Followcamera.get(); cam && sinceImpact_ < kImpactHold)
        cam->fieldOfView = std::clamp(cam->fieldOfView + 0.5f, kStartFov, kEndFov);
    if (GameObject* model = Bullettransform.get())
        model->transform().rotate(Vec3(0, 0, 1), 50.0f, Space::Self);
    // The probe reaches at least as far as this step carries the bullet, or a
    // fast bullet would pass through a thin limb between two probes.
    const float reach = std::max(kProbe, stepSpeed * Time::fixedDeltaTime() * 1.5f);
    hit = PhysicsWorld::get().raycast(bullet.position(), bullet.forward(), reach,
                                      uint32_t(_Layermaskval));
    if (!hit || impacted_ || !hit->collider) return;
    impact(*hit->collider, hit->point);
}

void Finalbullet::onTriggerEnter(Collider& other) {
    if (impacted_ || !hitboxOf(other)) return;
    const Transform& bullet = Bulletobj ? Bulletobj->transform() : transform();
    impact(other, bullet.position());
}

void Finalbullet::impact(Collider& collider, Vec3 point) {
    if (impacted_) return;
    impacted_ = true;
    const Transform& bullet = Bulletobj ? Bulletobj->transform() : transform();
    const Vec3 along = bullet.forward();
    if (Hitbox* box = hitboxOf(collider)) {
        if (AIproperties* character = box->_Aiproperties.get()) character->Deathcheck();
        // The round carries the body with it as it falls.
        if (Rigidbody* part = collider.attachedRigidbody(); part && !part->isKinematic())
            part->addForce(along * kKnockImpulse, ForceMode::Impulse);
    }
    if (Rigidbody* body = Bulletobj.get()) {
        body->setVelocity(Vec3(0.0f));
        body->setKinematic(true);
    }
    placeImpactView(point, along);
    if (GameObject* trail = Trail.get()) trail->setActive(false);
    Lookcharacternow = true;
    Characterobj = &collider.gameObject();
    if (GameObject* model = Bullettransform.get()) model->setActive(false);
    if (Poolmanager* pools = Poolmanager::Obj.get()) {
        if (GameObject* effect = pools->GetHiteffectobj()) {
            effect->transform().setPosition(point);
            effect->setActive(true);
        }
        playOnce(Source.get(), Clips, 1);
    }
    if (UIcontrol* level = UIcontrol::Obj.get())
        level->invoke(&UIcontrol::ShowLevelComplete, kPanelDelay);
}

// Back along the shot, out to one side and up, so the line of fire crosses the
// view and the body falls across it; pulled in where a wall stands between.
void Finalbullet::placeImpactView(Vec3 point, Vec3 along) {
    Vec3 side = glm::cross(Vec3(0, 1, 0), along);
    side = glm::length(side) < 1e-4f ? Vec3(1, 0, 0) : glm::normalize(side);
    Vec3 offset = -along * kViewBack + side * kViewSide + Vec3(0, kViewUp, 0);
    const float want = glm::length(offset);
    offset /= want;
    float reach = want;
    // Only the city stands in the way; the body itself or a passer-by does not.
    if (auto wall = PhysicsWorld::get().raycast(point, offset, want, layerBit(0)))
        reach = std::max(0.5f, wall->distance - 0.3f);
    impactView_ = point + offset * reach;
}

// The streak runs back from the bullet's tail, longer as it speeds up.
void Finalbullet::stretchTrail() {
    GameObject* trail = Trail.get();
    if (!trail || impacted_) return;
    const float length = std::min(kTrailMax, speed * kTrailPerSpeed);
    Transform& t = trail->transform();
    const Vec3 scale = t.localScale();
    // The streak is a cylinder two units long lying along the bullet's axis.
    t.setLocalScale(Vec3(scale.x, length * 0.5f, scale.z));
    t.setLocalPosition(Vec3(0, 0, -0.02f - length * 0.5f));
}

void Finalbullet::lateUpdate() {
    stretchTrail();
    Camera* cam = Followcamera.get();
    if (!cam) return;
    if (Lookcharacternow) {
        // A moment on the impact from behind the bullet, then the cut to the side.
        sinceImpact_ += Time::deltaTime();
        if (sinceImpact_ >= kImpactHold) {
            cam->transform().setPosition(impactView_);
            cam->fieldOfView = kViewFov;
        }
        if (GameObject* target = Characterobj.get())
            cam->transform().lookAt(target->transform().position());
    } else {
        const Transform& bullet = Bulletobj ? Bulletobj->transform() : transform();
        cam->transform().lookAt(bullet.position());
    }
}

}  // namespace vantage::game
