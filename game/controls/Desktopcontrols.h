#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Graphic;
}

namespace vantage::game {

// Desktop and game-controller play on top of the touch controls, through the
// level controller's own operations: the mouse wheel and the shoulder buttons
// step the zoom slider, the right mouse button and the left trigger hold the
// scope, the right trigger fires, the right stick looks (speeding up while
// held), start pauses; the left stick moves through the movement axes. While
// a controller is in use the on-screen controls fade.
class Desktopcontrols : public Component {
    VANTAGE_COMPONENT(Desktopcontrols)
public:
    // The touch controls that fade.
    std::vector<Ref<GameObject>> Fadeobjects;
    float Wheelstep = 0.1f;        // slider travel per wheel step
    float Shoulderstep = 0.25f;    // slider travel per shoulder press
    float Padlookspeed = 90;       // degrees per second at full stick, unscoped (40 degrees)
    float Padacceleration = 2.5f;  // speed factor reached after Padaccelerationtime
    float Padaccelerationtime = 0.6f;
    float Fadedalpha = 0.25f;
    float Fadetime = 0.4f;

    // Where the fade stands: 1 shown, Fadedalpha faded.
    float fade() const { return fade_; }

    void update() override;

private:
    struct Faded {
        Ref<Graphic> graphic;
        float base;     // its own opacity
        float written;  // what was last set, to notice others' changes
    };
    bool playing() const;
    void zoomSlider(float delta);
    void holdScope(bool held);
    void fire(bool held);
    void look(float dt);
    void pause();
    void applyFade(float dt);

    bool scopeHeld_ = false;
    bool firing_ = false;
    bool jumping_ = false;
    float lookHeld_ = 0;
    float fade_ = 1;
    std::vector<Faded> faded_;
};

}  // namespace vantage::game
