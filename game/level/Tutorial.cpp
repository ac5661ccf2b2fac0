/*
 * Leads the player through the controls one at a time, unlocking each button when its step comes.
 * Game code calls Report with what the player did; Done looks that action up in kSteps for the
 * current count and runs the matching row, which moves count on, changes the panel and locks or
 * unlocks buttons. Two transitions finish later through invoke, so count, the locks and the
 * pending call must stay in agreement. The last row frees all controls and brings in the level's
 * characters.
 */
#include "game/level/Tutorial.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

Ref<Tutorial> Tutorial::Obj;

VANTAGE_REGISTER(Tutorial, [](auto& t) {
    t.field("Pausebtn", &Tutorial::Pausebtn);
    t.field("Joystickbtn", &Tutorial::Joystickbtn);
    t.field("Shootbtn", &Tutorial::Shootbtn);
    t.field("Zoombtn", &Tutorial::Zoombtn);
    t.field("Crouchbtn", &Tutorial::Crouchbtn);
    t.field("Jumpbtn", &Tutorial::Jumpbtn);
    t.field("count", &Tutorial::count);
    t.field("Alltutorialtexts", &Tutorial::Alltutorialtexts);
    t.field("Disablejoystick", &Tutorial::Disablejoystick);
    t.op("Enabletexts", &Tutorial::Enabletexts);
    t.op("Disablealltexts", &Tutorial::Disablealltexts);
    t.op("Enableshootnow", &Tutorial::Enableshootnow);
    t.op("Enablezoomoutbutton", &Tutorial::Enablezoomoutbutton);
    t.op("EnableCrouchbutton", &Tutorial::EnableCrouchbutton);
    t.op("Enabelallbuttons", &Tutorial::Enabelallbuttons);
})

namespace {

// As a button's disabled colour.
constexpr Color kLockedTint{0.78f, 0.78f, 0.78f, 0.5f};

using Action = Tutorial::Action;

// One row of the sequence: `run` is called when `action` is reported while the tutorial stands at
// `count`. Several rows may share a count, as firing and reloading do at step 2.
struct Step {
    int count;
    Action action;
    void (*run)(Tutorial&);
};

// Shared by the two actions that end step 2. Showing panel 3 also unlocks the zoom button, so only
// the shoot button needs handling here.
void firedOnce(Tutorial& t) {
    t.count = 3;
    t.Enabletexts(3);
    Tutorial::Lock(t.Shootbtn, true);
}

// The whole sequence: at step `count`, `action` runs `run`. Panels go 0-4,
// then 7, 5, 6, 8, as they are authored.
constexpr Step kSteps[] = {
    {0, Action::Looked,
     [](Tutorial& t) {
         t.count = 1;
         t.Enabletexts(1);
         // Panel 1 asks for the joystick, locked with the rest at the start.
         Tutorial::Lock(t.Joystickbtn, false);
     }},
    {1, Action::JoystickPressed,
     [](Tutorial& t) {
         // Pressing again during the wait must not re-run it after the fire step.
         if (!t.isInvoking(&Tutorial::Enableshootnow)) t.invoke(&Tutorial::Enableshootnow, 3);
     }},
    {2, Action::FireReleased, firedOnce},
    {2, Action::Reloaded, firedOnce},
    {3, Action::ZoomToggled,
     [](Tutorial& t) {
         // The count moves on at once, but the button stays locked and the panels hidden for 2 s,
         // until Enablezoomoutbutton asks for the second toggle.
         t.count = 4;
         Tutorial::Lock(t.Zoombtn, true);
         t.Disablealltexts();
         t.invoke(&Tutorial::Enablezoomoutbutton, 2);
     }},
    {4, Action::ZoomToggled,
     [](Tutorial& t) {
         t.count = 5;
         Tutorial::Lock(t.Zoombtn, true);
         Tutorial::Show(t.Jumpbtn, true);
         Tutorial::Lock(t.Jumpbtn, false);
         t.Enabletexts(7);
     }},
    {5, Action::Jumped,
     [](Tutorial& t) {
         t.EnableCrouchbutton();
         t.count = 6;
         t.Enabletexts(5);
     }},
    {6, Action::CrouchedDown,
     [](Tutorial& t) {
         t.count = 7;
         t.Enabletexts(6);
     }},
    {7, Action::StoodUp,
     [](Tutorial& t) {
         t.count = Tutorial::kLastStep;
         t.Enabletexts(8);
         Tutorial::Lock(t.Crouchbtn, true);
         Tutorial::Show(t.Jumpbtn, true);
         Tutorial::Lock(t.Jumpbtn, false);
         t.Enabelallbuttons();
     }},
};

}  // namespace

void Tutorial::awake() {
    // Off until the level controller opens it on level 1.
    gameObject().setActive(false);
    // On other levels Obj is not set here, so Report finds no tutorial and does nothing.
    if (UIcontrol::Levelselected == 1) Obj = this;
}

void Tutorial::start() {
    for (const auto* b : {&Pausebtn, &Joystickbtn, &Shootbtn, &Zoombtn, &Crouchbtn, &Jumpbtn})
        Lock(*b, true);
    // Hidden as well as locked: jump appears after the second zoom toggle, crouch after the jump.
    Show(Jumpbtn, false);
    Show(Crouchbtn, false);
    Enabletexts(0);
}

void Tutorial::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

void Tutorial::Report(Action action) {
    if (Tutorial* t = Obj.get()) t->Done(action);
}

// An action that does not fit the current step matches no row and is ignored, so callers can
// report everything the player does.
void Tutorial::Done(Action action) {
    for (const Step& s : kSteps)
        if (s.count == count && s.action == action) {
            s.run(*this);
            // Stop after one row, because `run` has changed count. Otherwise a single zoom toggle
            // at step 3 would set it to 4 and match the next row too, skipping the zoom-out step.
            return;
        }
}

void Tutorial::Enabletexts(int Num) {
    Disablealltexts();
    // A number outside the list, or an empty entry, leaves all panels hidden.
    if (Num >= 0 && Num < int(Alltutorialtexts.size()) && Alltutorialtexts[size_t(Num)])
        Alltutorialtexts[size_t(Num)]->setActive(true);
    // Panel 3 asks for the zoom, so its button is unlocked along with it, whoever shows the panel.
    if (Num == 3) Lock(Zoombtn, false);
}

void Tutorial::Disablealltexts() {
    for (const auto& text : Alltutorialtexts)
        if (text) text->setActive(false);
}

// Runs 3 s after the joystick press. Until then count stays at 1, so a shot reported during the
// wait does not advance the tutorial.
void Tutorial::Enableshootnow() {
    Enabletexts(2);
    count = 2;
    Lock(Shootbtn, false);
    // Holds until Enabelallbuttons clears it at the end.
    Disablejoystick = true;
}

void Tutorial::Enablezoomoutbutton() {
    Enabletexts(4);
    count = 4;
    Lock(Zoombtn, false);
}

void Tutorial::EnableCrouchbutton() {
    Show(Crouchbtn, true);
    Lock(Crouchbtn, false);
}

// Undoes every lock and hidden button regardless of the step reached, then activates level 1's
// characters if the level handler has them.
void Tutorial::Enabelallbuttons() {
    for (const auto* b : {&Pausebtn, &Joystickbtn, &Shootbtn, &Zoombtn, &Crouchbtn, &Jumpbtn})
        Lock(*b, false);
    Show(Jumpbtn, true);
    Show(Crouchbtn, true);
    Disablejoystick = false;
    if (Levelshandler::Obj && Levelshandler::Obj->Level1players)
        Levelshandler::Obj->Level1players->setActive(true);
    // The newcomers register as they start; show the target they make.
    if (UIcontrol* level = UIcontrol::Obj.get()) level->invoke(&UIcontrol::Settarget, 1);
}

// Sets whether a control reacts and how it looks; an unset button is skipped. Unlocking sets the
// tint to white instead of restoring an earlier one, so another tint on these graphics would be
// lost.
void Tutorial::Lock(const Ref<Image>& button, bool locked) {
    Image* image = button.get();
    if (!image) return;
    image->raycastTarget = !locked;
    // A locked control reads as locked: it and all drawn on it are dimmed. A
    // button tints its own picture, so it shows its disabled colour instead.
    GameObject& control = image->gameObject();
    Selectable* selectable = control.getComponent<Selectable>();
    if (selectable) selectable->interactable = !locked;
    for (Graphic* g : control.getComponentsInChildren<Graphic>(true))
        if (!selectable || selectable->targetGraphic.get() != g)
            g->setTint(locked ? kLockedTint : Color::white());
}

void Tutorial::Show(const Ref<Image>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

}  // namespace vantage::game
