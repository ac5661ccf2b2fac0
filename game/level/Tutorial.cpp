#include "game/level/Tutorial.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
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

void Tutorial::awake() {
    // Off until the level controller opens it on level 1.
    gameObject().setActive(false);
    if (UIcontrol::Levelselected == 1) Obj = this;
}

void Tutorial::start() {
    for (const auto* b : {&Pausebtn, &Joystickbtn, &Shootbtn, &Zoombtn, &Crouchbtn, &Jumpbtn})
        Lock(*b, true);
    Show(Jumpbtn, false);
    Show(Crouchbtn, false);
    Enabletexts(0);
}

void Tutorial::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

void Tutorial::Enabletexts(int Num) {
    Disablealltexts();
    if (Num >= 0 && Num < int(Alltutorialtexts.size()) && Alltutorialtexts[size_t(Num)])
        Alltutorialtexts[size_t(Num)]->setActive(true);
    if (Num == 3) Lock(Zoombtn, false);
}

void Tutorial::Disablealltexts() {
    for (const auto& text : Alltutorialtexts)
        if (text) text->setActive(false);
}

void Tutorial::Enableshootnow() {
    Enabletexts(2);
    count = 2;
    Lock(Shootbtn, false);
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

void Tutorial::Enabelallbuttons() {
    for (const auto* b : {&Pausebtn, &Joystickbtn, &Shootbtn, &Zoombtn, &Crouchbtn, &Jumpbtn})
        Lock(*b, false);
    Show(Jumpbtn, true);
    Show(Crouchbtn, true);
    Disablejoystick = false;
    if (Levelshandler::Obj && Levelshandler::Obj->Level1players)
        Levelshandler::Obj->Level1players->setActive(true);
}

void Tutorial::Lock(const Ref<Image>& button, bool locked) {
    if (button) button->raycastTarget = !locked;
}

void Tutorial::Show(const Ref<Image>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

}  // namespace vantage::game
