#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Captions for the sounds a player must not miss: a shot fired at the player
// and where it came from, an alert that sends people fleeing, a horn close by,
// and the level clock's last ten seconds. Off unless the player turns them on;
// the heads-up display carries one, and the code that plays a sound tells it
// through `Hear`.
class Captions : public Component {
    VANTAGE_COMPONENT(Captions)
public:
    enum Cue { Shot, Alert, Horn, Lastseconds };
    enum Side { Ahead, Right, Behind, Left, Nowhere };

    static Ref<Captions> Obj;

    // Caption boxes, top to bottom, each holding a text; the newest line is
    // the lowest one shown.
    std::vector<Ref<GameObject>> Lines;
    float Duration = 3.0f;
    // A horn further away than this (metres) goes without a caption.
    float Hornnearby = 40.0f;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // A cue heard from `from` (world position). Skipped without captions.
    static void Hear(Cue cue, Vec3 from);

    // The lines shown now, top to bottom.
    std::vector<std::string> shown() const;
    // Where `from` lies as the player looks now.
    static Side sideOf(Vec3 from);
    static std::string textOf(Cue cue, Side side);

private:
    struct Heard {
        Cue cue;
        Side side;
        std::string text;
        float left;
    };
    bool listening() const;
    void add(Cue cue, Side side, std::string text);
    void followClock();
    void show();

    std::vector<Heard> heard_;  // oldest first
};

}  // namespace vantage::game
