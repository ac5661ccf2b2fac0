#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ai/AIproperties.h"

namespace vantage::game {

enum class Typeofplayer { AIplayer = 0, Normalplayer = 1, Crowd = 2 };
enum class Playertypevalue { Idle = 0, Move = 1, Run = 2, Shootplayer = 3 };
enum class Shootingplayer { None = 0, Shootplayer = 1, Cop = 2, Gangsters = 3 };

// A spawner: creates one character from a numbered template at its own place
// when it comes to life, at the scene root, and configures it before the
// character starts. It stays in the scene and does nothing more.
class CreateAIplayer : public Component {
    VANTAGE_COMPONENT(CreateAIplayer)
public:
    int Playerindexnumber = 1;
    int Healthvalue = 100;
    bool Shouldrunaway = false;
    bool Isholdingun = false;
    bool Ispatrolnow = false;
    Ref<GameObject> Patrolpath;
    Ref<GameObject> Extractionpath;
    Typeofplayer _Playertype = Typeofplayer::AIplayer;
    Extraobjecttype _Extracarryobjects = Extraobjecttype::None;
    Playertypevalue _Currentplayertype = Playertypevalue::Idle;
    Shootingplayer _Shootingplayer = Shootingplayer::None;
    Color Gizmoscolor{1.0f, 0.0f, 0.0f, 1.0f};

    void awake() override;

    // The character this spawner made, if it still exists.
    GameObject* spawned() const { return spawned_.get(); }

private:
    void configure(AIproperties& ai);

    Ref<GameObject> spawned_;
};

}  // namespace vantage::game
