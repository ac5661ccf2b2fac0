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
class Animator;
class AudioClip;
class AudioSource;
class Camera;
struct Prefab;
}  // namespace vantage

namespace vantage::game {

class playercontroller;
class weaponSway;

// The player's automatic rifle. Moves, zooms, ejects casings and counts
// cartridges like the sniper rifle, but its rate of fire is the rifle
// animator's "AnimCount" (0 ready, 1 firing, 2 magazine out, 3 magazine in):
// a shot holds it at 1 for 0.1 s, a reload runs a fixed 1.75 s timeline.
// Aiming hides only the parts in `GunMesh`; there is no scope picture.
// A reload, and the camera's target field of view, belong to this rifle alone.
class GenericShooter_Assault : public Component {
    VANTAGE_COMPONENT(GenericShooter_Assault)
public:
    // The current assault rifle.
    static Ref<GenericShooter_Assault> myScript;
    static constexpr size_t kMaxShells = 10;
    static constexpr float kShotTime = 0.1f;
    static constexpr float kReloadBlock = 1.35f;
    static constexpr float kMagazineOut = 1.5f;
    static constexpr float kClipOut = 0.75f;
    static constexpr float kClipIn = 1.0f;

    Vec3 normalposition{0.0f};
    Vec3 aimposition{0.0f};
    Vec3 retractPos{0.0f};
    float speed = 0;
    float aimFOV = 45;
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
    bool Ignorenow = false;
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    float audioTime = 0;
    float weaponnextfield = 0;
    float nextField = 0;
    bool isreloading = false;
    bool Is_Fire = false;
    bool Is_ReadyShoot = false;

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
    void CheckFire(bool Is_FireInput);
    void AnimExit();
    void ReloadClip();

    Routine CamSwitching(bool Is_CamState, bool Is_ScopeState);
    Routine ejectshell(float waitTime);
    Routine deactivateShell(float waitTime);
    Routine setreload(float waitTime);

    // The rifle animator's "AnimCount", kept here too for a rifle without one.
    int animCount() const { return animCount_; }
    Animator* animator() const;

private:
    void setAnimCount(int value);
    void zoom(float dt);
    void aimOrHip(float dt);
    void checkAmmunition();
    void checkFire();

    int animCount_ = 0;
    Ref<playercontroller> player_;
    Ref<weaponSway> sway_;
};

}  // namespace vantage::game
