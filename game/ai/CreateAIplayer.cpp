/*
 * Builds a named character template at the spawner's position and copies the spawner's settings
 * onto it. All of this happens in awake, so the values are in place when the character's own start
 * reads its paths, type and carried object. Timed calls then start its movement, and the shooting
 * component is kept, adjusted or removed last.
 */
#include "game/ai/CreateAIplayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavAgent.h"
#include "game/ai/Shootfunctionality.h"

VANTAGE_ENUM_NAMES(vantage::game::Typeofplayer, "AIplayer", "Normalplayer", "Crowd")
VANTAGE_ENUM_NAMES(vantage::game::Playertypevalue, "Idle", "Move", "Run", "Shootplayer")
VANTAGE_ENUM_NAMES(vantage::game::Shootingplayer, "None", "Shootplayer", "Cop", "Gangsters")

namespace vantage::game {

VANTAGE_REGISTER(CreateAIplayer, [](auto& t) {
    t.field("Playerindexnumber", &CreateAIplayer::Playerindexnumber);
    t.field("Healthvalue", &CreateAIplayer::Healthvalue);
    t.field("Shouldrunaway", &CreateAIplayer::Shouldrunaway);
    t.field("Isholdingun", &CreateAIplayer::Isholdingun);
    t.field("Ispatrolnow", &CreateAIplayer::Ispatrolnow);
    t.field("Patrolpath", &CreateAIplayer::Patrolpath);
    t.field("Extractionpath", &CreateAIplayer::Extractionpath);
    t.field("_Playertype", &CreateAIplayer::_Playertype);
    t.field("_Extracarryobjects", &CreateAIplayer::_Extracarryobjects);
    t.field("_Currentplayertype", &CreateAIplayer::_Currentplayertype);
    t.field("_Shootingplayer", &CreateAIplayer::_Shootingplayer);
    t.field("Gizmoscolor", &CreateAIplayer::Gizmoscolor);
})

void CreateAIplayer::awake() {
    // Crowd spawners pick one of the two crowd looks whatever number they carry.
    if (_Playertype == Typeofplayer::Crowd) Playerindexnumber = Random::range(20, 22);
    // Number 7 asks for the template AIplayer7; a Crowd spawner asks for AIplayer20 or AIplayer21.
    const std::string name = "AIplayer" + std::to_string(Playerindexnumber);
    GameObject* made = instantiate(name, transform().position(), transform().rotation(), nullptr);
    if (!made) {
        Log::error("CreateAIplayer '", gameObject().name(), "': no character template '", name,
                   "'");
        return;
    }
    spawned_ = made;
    if (AIproperties* ai = made->getComponent<AIproperties>()) configure(*ai);
}

void CreateAIplayer::configure(AIproperties& ai) {
    // Provisional where a level is present: AIproperties::start sets 1 for the crowd and the level
    // table's value for enemies, so this one lasts when that table has no entry.
    ai.Healthvalue = Healthvalue;
    ai.Shoudlrunaway = Shouldrunaway;
    ai.Isholdinggun = Isholdingun;
    ai.IsPatrol = Ispatrolnow;
    ai.Patrolingpath = Patrolpath;
    ai.Extractionpath = Extractionpath;
    // Normalplayer maps to the Crowd type here, while a Crowd spawner leaves the type its template
    // came with.
    if (_Playertype == Typeofplayer::AIplayer) ai._Typeofplayer = AIplayertype::AIPlayer;
    if (_Playertype == Typeofplayer::Normalplayer) ai._Typeofplayer = AIplayertype::Crowd;
    if (_Extracarryobjects != Extraobjecttype::None) ai._Extracarryobjects = _Extracarryobjects;
    switch (_Currentplayertype) {
        case Playertypevalue::Move:
            // The delayed call lets the character start in its template's status and switch to
            // walking a second later.
            ai.invoke(&AIproperties::Walknow, 1.0f);
            break;
        case Playertypevalue::Idle:
            ai._CurrentPlayerStatus = AIplayerstatus::Idle;
            break;
        case Playertypevalue::Run:
            ai.invoke(&AIproperties::Runnow, 1.0f);
            break;
        case Playertypevalue::Shootplayer:
            break;
    }
    Shootfunctionality* shooter = ai.getComponent<Shootfunctionality>();
    if (!shooter) return;
    if (NavAgent* agent = ai._Thisagent.get()) agent->radius = 0.1f;
    // Shootplayer makes the character fight back when wounded, and None removes the component that
    // CheckHealth looks for. Cop and Gangsters keep the template's setting.
    if (_Shootingplayer == Shootingplayer::Shootplayer)
        shooter->_Currentplayertype = Shootplayertype::Shootplayer;
    else if (_Shootingplayer == Shootingplayer::None)
        ai.gameObject().world().destroy(shooter);
}

}  // namespace vantage::game
