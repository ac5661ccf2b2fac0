#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class AudioClip;
class AudioSource;
}  // namespace vantage

namespace vantage::game {

class UIcontrol;
class Virtualjoystick;

// The player's body at the vantage point: the selected rifle, walking and
// jumping with the joystick, footsteps, the mini-map camera, damage and the
// start of the final-kill replay.
class playercontroller : public Component {
    VANTAGE_COMPONENT(playercontroller)
public:
    static Ref<playercontroller> Obj;
    // The final-kill replay is running.
    static bool Finalbulletnow;

    Ref<GameObject> mycamera;
    Ref<GameObject> reference;
    float jumpHeight = 2;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float hitpoints = 100;
    float stepinterval = 0;
    float nextstep = 0.5f;
    float gravity = 20;
    float speed = 4;
    float runspeed = 8;
    float dampTime = 2;
    std::vector<std::shared_ptr<AudioClip>> footSounds, Jumpsounds, Hurtsounds;
    Vec3 forward{0, 0, 1};
    Vec3 right{0.0f};
    Vec3 moveDirection{0.0f};
    Vec3 targetDirection{0.0f};
    // Holder of the weapons; its animator gets "speed", "grounded" and "jump".
    Ref<GameObject> weaponRoot;
    bool isenabled = true;
    bool canrun = true;
    Ref<AudioSource> myAudioSource;
    Ref<AudioSource> Hurtsoundsource;
    bool mb_AutoMove = false;
    Ref<Virtualjoystick> _Joystickinput;
    bool IsDead = false;
    // The camera rig's animator: "Crouchmode", "Normalmode", "Shake".
    Ref<GameObject> Playercamanim;
    Ref<UIcontrol> _UIcontrolref;
    std::vector<Ref<GameObject>> Allguns;
    Ref<GameObject> MapCamera;
    Ref<GameObject> Mapset;
    std::vector<int> WeaponDamagevalues;
    int Assignweapondamagevalue = 0;
    float _walkspeed = 6;
    Ref<GameObject> Finalset;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;

    void DamagePlayer(float damage);
    void Enablefinalbulletnow();

    // Fires a trigger on the camera rig's animator, when there is one.
    void cameraTrigger(const char* trigger);

private:
    void selectWeapon();
    void steer();
    void groundStep(float planarSpeed);
    void footstep(float interval);
    void autoMove();
    void hurtFeedback();

    bool jumping_ = false;
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    Ref<GameObject> rigSet_;
};

}  // namespace vantage::game
