#include "game/weapons/raycastfire.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ai/AIproperties.h"
#include "game/level/Finalbullet.h"
#include "game/level/Hitmarker.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"

namespace vantage::game {

bool raycastfire::IsShooting = false;

VANTAGE_REGISTER(raycastfire, [](auto& t) {
    t.field("projectilecount", &raycastfire::projectilecount);
    t.field("Damagevalue", &raycastfire::Damagevalue);
    t.field("impactnormal", &raycastfire::impactnormal);
    t.field("impactnormalparticle", &raycastfire::impactnormalparticle);
    t.field("BloodPart2", &raycastfire::BloodPart2);
    t.field("tracer", &raycastfire::tracer);
    t.op("fire", &raycastfire::fire);
    t.op("firebullet", &raycastfire::firebullet);
})

Quat raycastfire::upTo(Vec3 normal) {
    const float len = glm::length(normal);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    return glm::rotation(Vec3(0, 1, 0), normal / len);
}

void raycastfire::awake() {
    muzzle_ = transform().localPosition();
    sight_ = gameObject().getComponentInParent<Camera>();
}

void raycastfire::start() {
    Allbulletshots.fill(impactnormal, Vec3(0.0f), Quat(1, 0, 0, 0));
    Allbulletimpactparticle.fill(impactnormalparticle, Vec3(0.0f), Quat(1, 0, 0, 0));
    if (tracer) Alltracers.fill(tracer, Vec3(0.0f), Quat(1, 0, 0, 0));
    if (playercontroller* player = playercontroller::Obj.get())
        Damagevalue = player->Assignweapondamagevalue;
    if (UIcontrol* level = UIcontrol::Obj.get()) _UIcontrolref = level;
    _Layermaskval = int(~layerBit(18));
}

void raycastfire::update() {
    if (!IsShooting || timeval == 0) return;
    timeval += Time::deltaTime();
    if (timeval > Maxtimeval) {
        IsShooting = false;
        timeval = 0;
    }
}

// Kept on the line between shots too, for whatever reads the firing point
// (the bullet camera starts from it).
void raycastfire::lateUpdate() {
    alignToSight();
}

void raycastfire::alignToSight() {
    Camera* camera = sight_.get();
    Transform* rifle = transform().parent();
    if (!camera || !rifle) return;
    const Transform& eye = camera->transform();
    const Vec3 ahead = eye.forward();
    const float depth =
        std::max(0.0f, glm::dot(rifle->transformPoint(muzzle_) - eye.position(), ahead));
    transform().setPositionAndRotation(eye.position() + ahead * depth, eye.rotation());
}

void raycastfire::fire() {
    alignToSight();
    for (int i = 0; i < projectilecount; ++i)
        firebullet();
    IsShooting = true;
    // A clock reading of exactly 0 would mean "no window" and keep the flag up for good.
    const float now = std::max(float(Time::time()), 1e-4f);
    timeval = now;
    Maxtimeval = now + kShootingWindow;
}

GameObject* raycastfire::hitBody(const RaycastHit& h) {
    if (h.rigidbody) return &h.rigidbody->gameObject();
    return h.collider ? &h.collider->gameObject() : h.gameObject;
}

HitZone raycastfire::classify(const RaycastHit& h) {
    const GameObject* struck = h.collider ? &h.collider->gameObject() : h.gameObject;
    if (!struck) return HitZone::None;
    if (struck->compareTag("Head")) return HitZone::BloodOnly;
    if (struck->layer() == 10) return HitZone::BloodOnly;
    const GameObject* body = hitBody(h);
    if (body->compareTag("Hitbox") || body->compareTag("Headshot")) return HitZone::Body;
    if (body->compareTag("Untagged")) return HitZone::Plain;
    return HitZone::None;
}

void raycastfire::firebullet() {
    PhysicsWorld& physics = PhysicsWorld::get();
    hit = physics.raycast(transform().position(), transform().forward(), kRange,
                          uint32_t(_Layermaskval));
    showTracer(hit ? hit->distance : kTracerReach);
    if (!hit) return;
    switch (classify(*hit)) {
        case HitZone::BloodOnly:
            spawnBlood(*hit);
            break;
        case HitZone::Body:
            bodyHit(*hit);
            break;
        case HitZone::Plain:
            plainHit(*hit);
            break;
        case HitZone::None:
            break;
    }
}

// The tracer runs from the rifle's muzzle (below the line of sight, so through
// the scope it rises into the centre rather than sitting on it) to where the
// ray ended. Its object's z axis points along it, its z scale is its length.
void raycastfire::showTracer(float length) {
    const float reach = std::min(length, kTracerReach);
    GameObject* streak = Alltracers.firstFree();
    if (!streak) return;
    const Transform& firer = transform();
    const Transform* rifle = firer.parent();
    const Vec3 muzzle = rifle ? rifle->transformPoint(muzzle_) : firer.position();
    const Vec3 end = firer.position() + firer.forward() * reach;
    const Vec3 along = end - muzzle;
    const float span = glm::length(along) - kTracerStart;
    if (span <= 0) return;
    const Vec3 dir = along / glm::length(along);
    Transform& t = streak->transform();
    t.setPositionAndRotation(muzzle + dir * kTracerStart, lookRotation(dir));
    t.setLocalScale(Vec3(1, 1, span));
    streak->setActive(true);
}

void raycastfire::spawnBlood(const RaycastHit& h) {
    if (BloodPart2) instantiate(*BloodPart2, h.point, upTo(h.normal));
}

void raycastfire::bodyHit(const RaycastHit& h) {
    spawnBlood(h);
    GameObject* body = hitBody(h);
    Log::info("----Dummy Check------", body->name(), " :: ", body->tag());
    // Before the damage: the last kill starts the bullet camera at once and it reads this.
    Finalbullet::Finalcharacterpos = body->transform().root()->position();
    Hitbox* box = body->getComponent<Hitbox>();
    AIproperties* character = box ? box->_Aiproperties.get() : nullptr;
    const bool wasDead = character && character->Isdead;
    if (box) box->Applydamage(Damagevalue);
    const bool killed = character && !wasDead && character->Isdead;
    const bool headshot = body->compareTag("Headshot");
    // A body already down takes the round without a marker: it tells nothing new.
    if (Hitmarker* marker = Hitmarker::Obj.get(); marker && character && !wasDead)
        marker->Show(headshot ? Hitkind::Headshot : killed ? Hitkind::Kill : Hitkind::Body);
    if (killed) knockDown(h);
    if (!headshot) return;
    Log::info("Head shot...");
    if (UIcontrol* level = _UIcontrolref.get())
        if (GameObject* banner = level->Headshotobj.get()) banner->setActive(true);
    ++UIcontrol::Noofheadshots;
}

// The round carries the body with it: the struck part is pushed along the shot
// so a kill drops at once instead of folding on the spot. The last kill's body
// is kinematic until the replay bullet arrives, so the push does nothing there.
void raycastfire::knockDown(const RaycastHit& h) {
    Rigidbody* part = h.rigidbody;
    if (!part || part->isKinematic()) return;
    part->addForce(transform().forward() * kKnockdownImpulse, ForceMode::Impulse);
}

void raycastfire::plainHit(const RaycastHit& h) {
    const Quat along = upTo(h.normal);
    for (GameObject* effect : {Poolimpactobjs(), Poolimpactparticles()}) {
        if (!effect) continue;
        effect->setActive(true);
        effect->transform().setPositionAndRotation(h.point, along);
    }
}

}  // namespace vantage::game
