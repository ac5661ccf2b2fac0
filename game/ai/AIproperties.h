#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace vantage {
class Animator;
class NavAgent;
class Rigidbody;
}  // namespace vantage

namespace vantage::game {

enum class AIplayertype { AIPlayer = 0, Crowd = 1 };
enum class AIplayerstatus { Idle = 0, Walk = 1, Run = 2, Shoot = 3, Shootplayer = 4 };
// Which carried object is shown; slot = value − 1 in `Allobjectset`.
enum class Extraobjecttype { None = 0, Cap, Headset, Suitcase, Bomb, Gun, Bag };

// Every person of a level: drives its agent and animator through its status,
// takes wounds, reports kills to the level, ragdolls on death and fails the
// level when an innocent dies or an enemy gets away.
class AIproperties : public Component {
    VANTAGE_COMPONENT(AIproperties)
public:
    AIplayertype _Typeofplayer = AIplayertype::AIPlayer;
    bool Shoudlrunaway = false;
    bool Isholdinggun = false;
    bool Ishurt = false;
    AIplayerstatus _CurrentPlayerStatus = AIplayerstatus::Idle;
    Ref<Animator> _Playeranim;
    Ref<NavAgent> _Thisagent;
    float Walkspeed = 3.0f;
    float Runspeed = 6.0f;
    bool Isdead = false;
    bool IsPatrol = false;
    bool IsCrouch = false;
    Ref<GameObject> Patrolingpath;
    Ref<GameObject> Extractionpath;
    bool StateChanged = false;
    std::vector<Ref<Rigidbody>> Allrigidbodyobjs;
    std::vector<Ref<GameObject>> Allpoints;
    int Pathcount = 0;
    int Healthvalue = 100;
    Extraobjecttype _Extracarryobjects = Extraobjecttype::None;
    std::vector<Ref<GameObject>> Allobjectset;
    Ref<GameObject> Shootparticle;
    Ref<GameObject> Arrowobj;

    void start() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void Walknow();
    void Runnow();
    void Runaway();
    void CheckHealth(int Damage);
    void Deathcheck();
    void Showlevelfail();
    void Selfexplosion();
    void Disableallcomponents();
    void Enableallcomponents();
    // Status handlers, run late in every frame.
    void Idlenow();
    void Walkhandler();
    void Runhandler();
    void Shootnow();
    void Shootplayer();

    AIplayerstatus prevState() const { return _Prevstate; }
    GameObject* playerObject() const { return Playerobj.get(); }

private:
    void registerWithLevel();
    void showCarriedObject();
    void setRagdoll(bool on);
    void enterMoving(const char* trigger, float speed, bool needsEnabledAgent);
    void followPath(void (AIproperties::*again)());
    void enterShooting();
    void setAnimatorAndAgent(bool on);
    void setDestination(int index);
    bool targetReached() const;

    AIplayerstatus _Prevstate = AIplayerstatus::Idle;
    Ref<GameObject> Playerobj;
};

}  // namespace vantage::game

// Spawners author it too.
VANTAGE_ENUM_NAMES(vantage::game::Extraobjecttype, "None", "Cap", "Headset", "Suitcase", "Bomb",
                   "Gun", "Bag")
