#include "game/controls/Desktopcontrols.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/controls/Controlsettings.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

VANTAGE_REGISTER(Desktopcontrols, [](auto& t) {
    t.field("Fadeobjects", &Desktopcontrols::Fadeobjects);
    t.field("Wheelstep", &Desktopcontrols::Wheelstep);
    t.field("Shoulderstep", &Desktopcontrols::Shoulderstep);
    t.field("Padlookspeed", &Desktopcontrols::Padlookspeed);
    t.field("Padacceleration", &Desktopcontrols::Padacceleration);
    t.field("Padaccelerationtime", &Desktopcontrols::Padaccelerationtime);
    t.field("Fadedalpha", &Desktopcontrols::Fadedalpha);
    t.field("Fadetime", &Desktopcontrols::Fadetime);
})

namespace {
constexpr float kTriggerPressed = 0.5f;
}

bool Desktopcontrols::playing() const {
    const UIcontrol* ui = UIcontrol::Obj.get();
    return ui && !ui->IsLevelcomplete && !ui->IsLevelfail && !ui->Isresumepageopened &&
           !playercontroller::Finalbulletnow;
}

void Desktopcontrols::update() {
    Input& input = Input::get();
    applyFade(Time::unscaledDeltaTime());
    if (input.getPadButtonDown(PadButton::Start)) pause();
    if (!playing() || Time::timeScale() == 0) {
        // Whatever was held is let go when play stops, not when play resumes.
        holdScope(false);
        fire(false);
        return;
    }
    UIcontrol& ui = *UIcontrol::Obj;
    if (const float steps = input.mouseScrollDelta().y; steps != 0) zoomSlider(steps * Wheelstep);
    if (input.getPadButtonDown(PadButton::RightShoulder)) zoomSlider(Shoulderstep);
    if (input.getPadButtonDown(PadButton::LeftShoulder)) zoomSlider(-Shoulderstep);
    holdScope(input.getMouseButton(1) || input.getPadAxis(PadAxis::LeftTrigger) >= kTriggerPressed);
    fire(input.getPadAxis(PadAxis::RightTrigger) >= kTriggerPressed);
    // The keyboard's zoom key holds the scope unless the player chose a toggle.
    if (input.getKeyDown(Key::Z) && Controlsettings::on(Controlsettings::Zoomtoggle))
        ui.CheckZoomstatus();
    if (input.getPadButtonDown(PadButton::Y)) ui.CheckZoomstatus();
    if (input.getPadButtonDown(PadButton::B)) ui.CheckCrouchStatus();
    if (input.getPadButton(PadButton::A) != jumping_) {
        jumping_ = !jumping_;
        jumping_ ? ui.CheckJumpfunc() : ui.DisableJumpe();
    }
    look(Time::deltaTime());
}

void Desktopcontrols::zoomSlider(float delta) {
    UIcontrol* ui = UIcontrol::Obj.get();
    Slider* slider = ui ? ui->_Zoomslider.get() : nullptr;
    if (!slider) return;
    // As a drag would: the slider tells the level controller.
    slider->setValue(
        slider->clampValue(slider->value + delta * (slider->maxValue - slider->minValue)));
}

// Held by this component only: a scope the player switched on with the
// zoom button stays on when the mouse button is let go.
void Desktopcontrols::holdScope(bool held) {
    UIcontrol* ui = UIcontrol::Obj.get();
    if (held == scopeHeld_ || !ui) return;
    if (held && UIcontrol::Enablezoom) return;
    scopeHeld_ = held;
    if (held != UIcontrol::Enablezoom) ui->CheckZoomstatus();
}

void Desktopcontrols::fire(bool held) {
    UIcontrol* ui = UIcontrol::Obj.get();
    if (held == firing_ || !ui) return;
    firing_ = held;
    held ? ui->Shootnow() : ui->Stopshootnow();
}

void Desktopcontrols::look(float dt) {
    CameraControllesAssaults* camera = CameraControllesAssaults::myScript.get();
    if (!camera || camera->Ignorenow || !camera->enabled()) return;
    const Input& input = Input::get();
    const Vec2 stick(input.getPadAxis(PadAxis::RightX), input.getPadAxis(PadAxis::RightY));
    if (stick == Vec2(0.0f)) {
        lookHeld_ = 0;
        return;
    }
    lookHeld_ += dt;
    const float ramp = std::min(1.0f, lookHeld_ / std::max(Padaccelerationtime, 1e-3f));
    const float f = CameraControllesAssaults::_targetFieldOfView;
    // Like a drag: slower through the scope, by the field of view.
    const float rate = Padlookspeed * (1 + (Padacceleration - 1) * ramp) * f / 40 *
                       Controlsettings::lookFactor(UIcontrol::Enablezoom);
    camera->rotationX = std::clamp(camera->rotationX + stick.x * rate * dt, -90.0f, 90.0f);
    // Pads report up as negative; pushing up looks up.
    camera->rotationY =
        std::clamp(camera->rotationY - stick.y * rate * dt * Controlsettings::verticalSign(),
                   camera->_minYAngle + f / 40, camera->_maxYAngle + f / 20);
}

void Desktopcontrols::pause() {
    UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    GameObject* panel = ui->Pauseset.get();
    if (panel && panel->activeSelf())
        ui->Hidepauseset();
    else if (playing())
        ui->Showpauseset();
}

void Desktopcontrols::applyFade(float dt) {
    const float target = Input::get().padInUse() ? Fadedalpha : 1.0f;
    const float rate = Fadetime > 0 ? (1 - Fadedalpha) / Fadetime : 1e9f;
    fade_ =
        fade_ < target ? std::min(target, fade_ + rate * dt) : std::max(target, fade_ - rate * dt);
    // The player's chosen opacity, then the fade.
    const float shown =
        fade_ * float(Controlsettings::get(Controlsettings::Buttonopacity)) / 100.0f;
    // Nothing is touched until there is something to change.
    if (shown == 1 && faded_.empty()) return;
    if (faded_.empty())
        for (const auto& object : Fadeobjects)
            if (GameObject* o = object.get())
                for (Graphic* g : o->getComponentsInChildren<Graphic>(true))
                    faded_.push_back({g, g->color.a, g->color.a});
    for (Faded& f : faded_) {
        Graphic* g = f.graphic.get();
        if (!g) continue;
        // Someone else set its colour since: that is its opacity now.
        if (g->color.a != f.written) f.base = g->color.a;
        g->color.a = f.written = f.base * shown;
    }
}

}  // namespace vantage::game
