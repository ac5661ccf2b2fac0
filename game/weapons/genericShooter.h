#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/weapons/ObjectPool.h"

namespace vantage {
class AudioClip;
class AudioSource;
class Camera;
class ClipPlayer;
struct Prefab;
}  // namespace vantage

namespace vantage::game {

class playercontroller;
class weaponSway;

// The player's sniper rifle: hip and aim positions, the zoom of the main and
// weapon cameras, the scope overlay instead of the rifle model while aiming,
// fire at a fixed rate through the ray firer, ammunition with resumable
// reloads, casings, sounds and clip animations.
class genericShooter : public Component {
    VANTAGE_COMPONENT(genericShooter)
public:
    // The current sniper rifle.
    static Ref<genericShooter> myScript;
    // Target field of view of the main camera (degrees); the zoom slider writes it too.
    static float nextField;
    // A reload is running; it outlives the rifle so the next one can resume it.
    static bool isreloading;
    static constexpr size_t kMaxShells = 10;

    Vec3 normalposition{0.0f};
    Vec3 aimposition{0.0f};
    Vec3 retractPos{0.0f};
    float speed = 0;
    float aimFOV = 45;
    // The zoom slider's far end; 0 means the slider stops at `aimFOV`. The zoom
    // toggle opens the scope at `aimFOV`, the slider can take it further.
    float fullzoomFOV = 0;
    float normalFOV = 65;
    float weaponaimFOV = 20;
    float weaponnormalFOV = 32;
    Ref<Camera> Cam;
    Ref<Camera> weaponcamera;
    Ref<GameObject> player;
    Ref<GameObject> weaponRoot;
    bool twohanded = false;
    Ref<GameObject> rayfirer;
    int projectilecount = 1;
    int currentammo = 20;
    int ammo = 200;
    int ammoToReload = 20;
    float DelayForShoot = 0;
    float timefire = 0;
    std::string fireAnim, reloadAnim, readyAnim;
    float fireAnimSpeed = 1.1f;
    Ref<AudioSource> myAudioSource;
    Ref<AudioSource> fireAudioSource;
    std::shared_ptr<AudioClip> readySound, reloadSound, fireSound, emptySound;
    Ref<GameObject> muzzle;
    std::shared_ptr<Prefab> shell;
    Ref<GameObject> shellPos;
    float shellejectdelay = 0;
    ObjectPool Bulletshells{kMaxShells};
    Ref<GameObject> clipShell;
    std::vector<Ref<GameObject>> GunMesh;
    Ref<GameObject> Hands;
    bool Ignorenow = false;
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    float frame = 0;
    float audioTime = 0;
    float weaponnextfield = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void fire();
    void reload();
    void OnShoot();
    void doRetract();
    void doNormal();
    void onstart();

    Routine CamSwitching(bool Is_CamState, bool Is_ScopeState);
    Routine ejectshell(float waitTime);
    Routine deactivateShell(float waitTime);
    Routine setreload(float waitTime);

    ClipPlayer* clips() const;
    // Target field of view of the main camera while aiming.
    float scopedField() const;
    // The narrowest field of view the slider reaches.
    float fullZoom() const { return fullzoomFOV > 0 ? fullzoomFOV : aimFOV; }

    // The view's kick per shot: this share of the field of view, within limits (degrees).
    static constexpr float kRecoilShare = 0.12f;
    static constexpr float kRecoilMin = 0.6f;
    static constexpr float kRecoilMax = 2.5f;

private:
    void flashMuzzle();
    void sample();
    void zoom(float dt);
    void aimOrHip(float dt);
    void checkAmmunition();
    void checkFire(float dt);
    void ejectOne();
    void setModelVisible(bool visible);

    Ref<playercontroller> player_;
    Ref<weaponSway> sway_;
};

}  // namespace vantage::game
