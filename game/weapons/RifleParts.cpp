/*
 * Holds the stateless helpers for showing weapon parts, playing sounds, throwing casings and
 * reading the fire press. They work on the objects passed in, so a caller keeps its own pool and
 * audio source. Missing sources, clips and casings are skipped quietly.
 */
#include "game/weapons/RifleParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "game/weapons/ObjectPool.h"

namespace vantage::game::RifleParts {

namespace {
// Mostly along the casing's own y axis, with a quarter as much along x.
const Vec3 kShellForce{20, 80, 0};
const Vec3 kShellTorque{35, 45, 0};
}  // namespace

void setVisible(GameObject& part, bool visible) {
    bool hadRenderer = false;
    for (MeshRenderer* r : part.getComponents<MeshRenderer>()) {
        r->setEnabled(visible);
        hadRenderer = true;
    }
    for (ModelRenderer* r : part.getComponents<ModelRenderer>()) {
        r->setEnabled(visible);
        hadRenderer = true;
    }
    // Without a renderer to switch, the object itself is deactivated, which also stops its
    // components and children.
    if (!hadRenderer) part.setActive(visible);
}

void playFrom(AudioSource* source, const std::shared_ptr<AudioClip>& clip, float offset) {
    if (!source || !clip) return;
    source->clip = clip;
    source->loop = false;
    source->volume = 1;
    source->setTime(offset);
    source->play();
}

void ejectCasing(ObjectPool& pool, const std::shared_ptr<Prefab>& shell, GameObject* at,
                 const Transform& fallback) {
    const Vec3 position = at ? at->transform().position() : fallback.position();
    const Quat rotation = at ? at->transform().rotation() : fallback.rotation();
    GameObject* casing = pool.take(shell);
    // Null when the pool has nothing to give; the shot then goes without a casing.
    if (!casing) return;
    casing->transform().setPositionAndRotation(position, rotation);
    if (Rigidbody* body = casing->getComponent<Rigidbody>()) {
        // A reused casing is still tumbling from its last flight.
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
        // The force is relative to the casing, so the rotation set above decides which way it
        // flies. The pose must come first.
        body->addRelativeForce(kShellForce, ForceMode::Force);
        body->addRelativeTorque(kShellTorque, ForceMode::Force);
    }
}

bool primaryPressedThisFrame() {
    Input& input = Input::get();
    if (input.getMouseButtonDown(0)) return true;
    // A new touch by any finger counts, so a shot registers while another finger is already down.
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.getTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace vantage::game::RifleParts
