/*
 * Runs a character as a small state machine. Other code sets _CurrentPlayerStatus, directly or
 * through timed calls such as Walknow, and lateUpdate notices the change, clears StateChanged and
 * calls the handler for that status. The handler performs its entry work once, sets StateChanged,
 * then follows the path or turns to the player. Damage enters through CheckHealth, which starts
 * the first-wound reactions and, at zero health, counts the kill or fails the level. Isdead then
 * stops the handlers, while UIcontrol's static counters decide whether this was the last enemy.
 */
#include "game/ai/AIproperties.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ai/Shootfunctionality.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Poolmanager.h"

VANTAGE_ENUM_NAMES(vantage::game::AIplayertype, "AIPlayer", "Crowd")
VANTAGE_ENUM_NAMES(vantage::game::AIplayerstatus, "Idle", "Walk", "Run", "Shoot", "Shootplayer")

namespace vantage::game {

VANTAGE_REGISTER(AIproperties, [](auto& t) {
    t.field("_Typeofplayer", &AIproperties::_Typeofplayer);
    t.field("Shoudlrunaway", &AIproperties::Shoudlrunaway);
    t.field("Isholdinggun", &AIproperties::Isholdinggun);
    t.field("Ishurt", &AIproperties::Ishurt);
    t.field("_CurrentPlayerStatus", &AIproperties::_CurrentPlayerStatus);
    t.field("_Playeranim", &AIproperties::_Playeranim);
    t.field("_Thisagent", &AIproperties::_Thisagent);
    t.field("Walkspeed", &AIproperties::Walkspeed);
    t.field("Runspeed", &AIproperties::Runspeed);
    t.field("Isdead", &AIproperties::Isdead);
    t.field("IsPatrol", &AIproperties::IsPatrol);
    t.field("IsCrouch", &AIproperties::IsCrouch);
    t.field("Patrolingpath", &AIproperties::Patrolingpath);
    t.field("Extractionpath", &AIproperties::Extractionpath);
    t.field("StateChanged", &AIproperties::StateChanged);
    t.field("Allrigidbodyobjs", &AIproperties::Allrigidbodyobjs);
    t.field("Allpoints", &AIproperties::Allpoints);
    t.field("Pathcount", &AIproperties::Pathcount);
    t.field("Healthvalue", &AIproperties::Healthvalue);
    t.field("_Extracarryobjects", &AIproperties::_Extracarryobjects);
    t.field("Allobjectset", &AIproperties::Allobjectset);
    t.field("Shootparticle", &AIproperties::Shootparticle);
    t.field("Arrowobj", &AIproperties::Arrowobj);
    t.op("Walknow", &AIproperties::Walknow);
    t.op("Runnow", &AIproperties::Runnow);
    t.op("Runaway", &AIproperties::Runaway);
    t.op("CheckHealth", &AIproperties::CheckHealth);
    t.op("Deathcheck", &AIproperties::Deathcheck);
    t.op("Showlevelfail", &AIproperties::Showlevelfail);
    t.op("Selfexplosion", &AIproperties::Selfexplosion);
    t.op("Disableallcomponents", &AIproperties::Disableallcomponents);
    t.op("Enableallcomponents", &AIproperties::Enableallcomponents);
})

namespace {

// Remaining path distance, in world units, at which a waypoint counts as reached; waiting for
// exactly zero could leave an agent hovering beside its point.
constexpr float kArrivalDistance = 1.0f;
constexpr const char* kInnocentText = "YOU'VE KILLED AN INNOCENT!";

void appendChildren(const Ref<GameObject>& path, std::vector<Ref<GameObject>>& out) {
    if (!path) return;
    for (Transform* c : path->transform().children())
        out.emplace_back(&c->gameObject());
}

void show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

}  // namespace

void AIproperties::start() {
    // Bodies start kinematic so that physics doesn't fight the animator over the limbs.
    setRagdoll(false);
    if (Patrolingpath) {
        appendChildren(Patrolingpath, Allpoints);
        setDestination(Pathcount);
    }
    show(Arrowobj, false);
    if (_Typeofplayer == AIplayertype::AIPlayer) {
        // Each enemy adds itself to the target here, and CheckHealth compares the kill count with
        // that total to recognise the last one.
        if (UIcontrol::Obj) UIcontrol::Leveltarget += 1;
        if (playercontroller::Obj) Playerobj = &playercontroller::Obj->gameObject();
        show(Arrowobj, true);
    }
    registerWithLevel();
    // Must come before the animator block: carrying the Gun object sets Isholdinggun, which
    // decides the pose chosen there.
    showCarriedObject();
    if (Animator* anim = _Playeranim.get()) {
        if (Isholdinggun && !IsCrouch) anim->setBool("Gun", true);
        if (IsCrouch) anim->setBool("Crouch", true);
    }
}

// Runs from start, so the health set here replaces what a spawner configured earlier. A Crowd
// member gets 1 and falls to any positive damage; an enemy takes its value from the level table.
void AIproperties::registerWithLevel() {
    UIcontrol* level = UIcontrol::Obj.get();
    if (!level) return;
    level->AllAIagents.emplace_back(&gameObject());
    if (_Typeofplayer == AIplayertype::Crowd) {
        Healthvalue = 1;
        return;
    }
    // Levels count from 1 and the table from 0, so level 3 reads entry 2.
    const int index = UIcontrol::Levelselected - 1;
    if (index < 0 || index >= int(level->LevelHealthvalues.size())) {
        // A short table is a content fault: keep the health we were given.
        Log::error("AIproperties: no enemy health for level ", UIcontrol::Levelselected,
                   " (LevelHealthvalues has ", level->LevelHealthvalues.size(), " entries)");
        return;
    }
    Healthvalue = level->LevelHealthvalues[size_t(index)];
}

void AIproperties::showCarriedObject() {
    for (const auto& obj : Allobjectset)
        show(obj, false);
    if (_Extracarryobjects == Extraobjecttype::None) return;
    // Gun has the value 5 and so uses slot 4. The None return above keeps this unsigned
    // subtraction from wrapping.
    const size_t slot = size_t(_Extracarryobjects) - 1;
    if (slot < Allobjectset.size()) show(Allobjectset[slot], true);
    if (_Extracarryobjects == Extraobjecttype::Gun) Isholdinggun = true;
}

// Kinematic is the inverse of ragdoll: turning the ragdoll on hands the bodies to physics. Null
// entries in the list are skipped.
void AIproperties::setRagdoll(bool on) {
    for (const auto& body : Allrigidbodyobjs)
        if (body) body->setKinematic(!on);
    if (auto* ragdoll = getComponent<Ragdoll>()) ragdoll->setRagdoll(on);
}

void AIproperties::lateUpdate() {
    // A change of status re-arms the entry work. Setting the same status again, as followPath does
    // between waypoints, leaves StateChanged alone, so the animation trigger isn't fired again.
    if (_CurrentPlayerStatus != _Prevstate) {
        StateChanged = false;
        _Prevstate = _CurrentPlayerStatus;
    }
    if (Isdead) return;
    switch (_CurrentPlayerStatus) {
        case AIplayerstatus::Idle:
            Idlenow();
            break;
        case AIplayerstatus::Walk:
            Walkhandler();
            break;
        case AIplayerstatus::Run:
            Runhandler();
            break;
        case AIplayerstatus::Shoot:
            Shootnow();
            break;
        case AIplayerstatus::Shootplayer:
            Shootplayer();
            break;
    }
}

void AIproperties::Idlenow() {
    // Idle holds the agent by speed alone and keeps its destination; enterMoving gives the speed
    // back.
    if (NavAgent* agent = _Thisagent.get()) agent->speed = 0.0f;
    if (StateChanged) return;
    if (Animator* anim = _Playeranim.get()) {
        anim->setTrigger("Idle");
        if (!Isholdinggun) anim->setInteger("AnimVal", 1);
    }
    StateChanged = true;
}

void AIproperties::setDestination(int index) {
    NavAgent* agent = _Thisagent.get();
    if (!agent || index < 0 || index >= int(Allpoints.size())) return;
    if (GameObject* point = Allpoints[size_t(index)].get())
        agent->setDestination(point->transform().position());
}

// Entry work shared by walking and running. Walking passes true for needsEnabledAgent and sets a
// destination only on an enabled agent; running skips that check. The speed is set in both cases,
// even with no waypoints.
void AIproperties::enterMoving(const char* trigger, float speed, bool needsEnabledAgent) {
    if (Animator* anim = _Playeranim.get()) {
        anim->setTrigger(trigger);
        if (!Isholdinggun) anim->setInteger("AnimVal", 1);
    }
    StateChanged = true;
    NavAgent* agent = _Thisagent.get();
    if (!Allpoints.empty() && agent && (!needsEnabledAgent || agent->enabled()))
        setDestination(Pathcount);
    if (agent) agent->speed = speed;
}

// A missing or disabled agent never counts as arrived, so a frozen character doesn't advance along
// its path.
bool AIproperties::targetReached() const {
    const NavAgent* agent = _Thisagent.get();
    return agent && agent->enabled() && agent->remainingDistance() <= kArrivalDistance;
}

// Moves on by one waypoint per arrival; `again` is the call that restores the moving status. With
// three points Pathcount goes 0, 1, 2, and arrival at the last resets it to 0 and goes idle. A
// patrol then heads back to the first point after a 3 s rest.
void AIproperties::followPath(void (AIproperties::*again)()) {
    if (!targetReached()) return;
    const int count = int(Allpoints.size());
    if (Pathcount < count - 1) {
        Pathcount += 1;
        setDestination(Pathcount);
        invoke(again, 0.1f);
    } else {
        Pathcount = 0;
        _CurrentPlayerStatus = AIplayerstatus::Idle;
        if (IsPatrol) {
            setDestination(0);
            invoke(again, 3.0f);
        }
    }
    // With a single point there is nowhere to go next, so the restart a patrol has just queued is
    // cancelled and the character stays idle.
    if (count == 1) {
        cancelInvoke(again);
        _CurrentPlayerStatus = AIplayerstatus::Idle;
    }
}

void AIproperties::Walkhandler() {
    if (Walkspeed <= 0.0f || Isdead) return;
    if (!StateChanged) enterMoving("Walk", Walkspeed, true);
    followPath(&AIproperties::Walknow);
}

void AIproperties::Runhandler() {
    if (Runspeed <= 0.0f) return;
    if (!StateChanged) enterMoving("Run", Runspeed, false);
    followPath(&AIproperties::Runnow);
}

void AIproperties::enterShooting() {
    if (Animator* anim = _Playeranim.get()) anim->setTrigger("Standshoot");
    StateChanged = true;
    if (NavAgent* agent = _Thisagent.get()) {
        agent->speed = 0.0f;
        agent->setStopped(true);
    }
    show(Shootparticle, true);
}

void AIproperties::Shootnow() {
    if (!StateChanged) enterShooting();
}

// Unlike Shootnow, this turns towards the player in each late update. Playerobj is set in start
// for the AIPlayer type; without it the character shoots without turning.
void AIproperties::Shootplayer() {
    if (!StateChanged) enterShooting();
    if (GameObject* player = Playerobj.get()) transform().lookAt(player->transform().position());
}

void AIproperties::Walknow() {
    _CurrentPlayerStatus = AIplayerstatus::Walk;
}

void AIproperties::Runnow() {
    _CurrentPlayerStatus = AIplayerstatus::Run;
}

// Reached by a timer after the first wound or directly from a nearby alert, so it checks again for
// death and for permission to flee. Without an extraction path the character runs along the points
// it already has.
void AIproperties::Runaway() {
    if (Isdead || !Shoudlrunaway) return;
    _CurrentPlayerStatus = AIplayerstatus::Run;
    if (!Extractionpath) return;
    // The escape route replaces the patrol points, and the index restarts with it so that it can't
    // point past a shorter list.
    Allpoints.clear();
    Pathcount = 0;
    appendChildren(Extractionpath, Allpoints);
    // Needed for a character already running: its status doesn't change, so enterMoving won't run
    // again to set the new destination.
    if (NavAgent* agent = _Thisagent.get(); agent && agent->enabled()) setDestination(0);
}

// Health may drop below zero: from 100, three hits of 40 leave 60, 20 and -20, and the third
// kills. Once Isdead is set, further hits return at the top, so a kill is counted once.
void AIproperties::CheckHealth(int Damage) {
    if (Isdead) return;
    Healthvalue -= Damage;
    if (!Ishurt) {
        // The first wound reacts even when it is also the last.
        Ishurt = true;
        if (Animator* anim = _Playeranim.get()) anim->setTrigger("Injured");
        invoke(&AIproperties::Runaway, 2.0f);
        Shootfunctionality* shooter = getComponent<Shootfunctionality>();
        if (shooter && shooter->_Currentplayertype == Shootplayertype::Shootplayer) {
            shooter->invoke(&Shootfunctionality::Shootnow, 2.0f);
            _CurrentPlayerStatus = AIplayerstatus::Shootplayer;
            // A wounded shooter gives the player 10 s to finish it before the level fails; the
            // kill branch below cancels this timer.
            invoke(&AIproperties::Showlevelfail, 10.0f);
        }
    }
    if (Healthvalue > 0) return;
    Isdead = true;

    if (_Typeofplayer == AIplayertype::Crowd) {
        if (UIcontrol* level = UIcontrol::Obj.get(); level && level->Levelcausetext)
            level->Levelcausetext->text = kInnocentText;
        Showlevelfail();
        Deathcheck();
        return;
    }

    // The count must rise before the display refresh and the last-kill test, which both follow.
    // With three enemies, the third kill makes it 3 against a target of 3.
    UIcontrol::Noofenemieskilled += 1;
    // The counter on screen follows every kill, not only the first second's reading.
    if (UIcontrol* level = UIcontrol::Obj.get()) level->Settarget();
    Log::info("Exists....");
    cancelInvoke(&AIproperties::Showlevelfail);
    playercontroller* player = playercontroller::Obj.get();
    // The last kill stands frozen until the replay bullet reaches it; with no
    // player there is no replay, so it falls at once.
    if (UIcontrol::Leveltarget == UIcontrol::Noofenemieskilled && player) {
        Log::info("Exists....1111");
        // Deathcheck isn't called on this path, so the body stays kinematic and the arrow stays
        // until something calls it.
        if (NavAgent* agent = _Thisagent.get()) agent->setEnabled(false);
        player->Enablefinalbulletnow();
        if (Animator* anim = _Playeranim.get()) anim->setEnabled(false);
        return;
    }
    Deathcheck();
}

void AIproperties::Deathcheck() {
    Log::info("Exists....2222");
    setRagdoll(true);
    // An enabled animator would go on posing the bones that physics now moves.
    if (Animator* anim = _Playeranim.get()) anim->setEnabled(false);
    if (NavAgent* agent = _Thisagent.get()) agent->setEnabled(false);
    if (Shootfunctionality* shooter = getComponent<Shootfunctionality>())
        show(shooter->Shootparticle, false);
    show(Arrowobj, false);
}

void AIproperties::Showlevelfail() {
    Log::info("Levelfail...");
    UIcontrol* level = UIcontrol::Obj.get();
    if (!level) return;
    show(level->Allcontrols, false);
    show(level->Causetextobj, true);
    level->DisEngageallAgents();
    // The 4 s wait leaves the cause text on screen before the fail screen is requested.
    level->invoke(&UIcontrol::ShowLevelFail, 4.0f);
}

void AIproperties::Selfexplosion() {
    Poolmanager* pools = Poolmanager::Obj.get();
    if (!pools) return;
    if (GameObject* boom = pools->GetExplosion1obj()) {
        // Placed before activation, so whatever reacts to being enabled already finds the blast at
        // the character's position. If the pool returns nothing, the character still disappears.
        boom->transform().setPosition(transform().position());
        // A fresh pool object keeps its template's state; the blast must show.
        boom->setActive(true);
    }
    gameObject().setActive(false);
}

void AIproperties::setAnimatorAndAgent(bool on) {
    // Switching a corpse's animator or agent back on would undo its ragdoll, so the dead are left
    // out both ways.
    if (Isdead) return;
    if (Animator* anim = _Playeranim.get()) anim->setEnabled(on);
    if (NavAgent* agent = _Thisagent.get()) agent->setEnabled(on);
}

void AIproperties::Disableallcomponents() {
    setAnimatorAndAgent(false);
}

void AIproperties::Enableallcomponents() {
    setAnimatorAndAgent(true);
}

void AIproperties::onTriggerEnter(Collider&) {
    Log::info("Enter collider....,");
}

}  // namespace vantage::game
