/*
 * Opens and closes the settings pop-up and switches all sound through the listener's volume.
 * IsMute holds the choice; being static, it outlives the page object, and CheckSoundStatus draws
 * the buttons from it. Closing starts the animation and hides the object a second later.
 */
#include "game/menus/Settingspage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Registry.h"
#include "game/menus/Menupage.h"

namespace vantage::game {

Ref<Settingspage> Settingspage::Obj;
bool Settingspage::IsMute = false;

VANTAGE_REGISTER(Settingspage, [](auto& t) {
    t.field("Setanim", &Settingspage::Setanim);
    t.field("Soundon", &Settingspage::Soundon);
    t.field("Soundoff", &Settingspage::Soundoff);
    t.op("Settingsup", &Settingspage::Settingsup);
    t.op("Soundonfunc", &Settingspage::Soundonfunc);
    t.op("Soundofffunc", &Settingspage::Soundofffunc);
    t.op("SettingsDown", &Settingspage::SettingsDown);
    t.op("ShowMenunow", &Settingspage::ShowMenunow);
    t.op("Disablenow", &Settingspage::Disablenow);
    t.op("CheckSoundStatus", &Settingspage::CheckSoundStatus);
})

void Settingspage::awake() {
    Obj = this;
    gameObject().setActive(false);
}

void Settingspage::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

void Settingspage::Settingsup() {
    // Stops a hide still pending from a recent close, which would otherwise switch the reopened
    // pop-up off.
    cancelInvoke(&Settingspage::Disablenow);
    gameObject().setActive(true);
    if (Setanim) Setanim->setTrigger("Setin");
    CheckSoundStatus();
}

void Settingspage::Soundonfunc() {
    IsMute = false;
    CheckSoundStatus();
    AudioListener::setVolume(1);
}

void Settingspage::Soundofffunc() {
    // Set before CheckSoundStatus, which reads it to pick the button to show.
    IsMute = true;
    AudioListener::setVolume(0);
    CheckSoundStatus();
}

void Settingspage::SettingsDown() {
    if (Setanim) Setanim->setTrigger("Setout");
    Menupage::Showfadeobj();
    invoke(&Settingspage::Disablenow, 1.0f);
    Menupage::Playbuttonsound();
}

void Settingspage::Disablenow() {
    gameObject().setActive(false);
}

// Exactly one button shows at a time. The click is played here too, so opening the pop-up and
// pressing either sound button need no call of their own.
void Settingspage::CheckSoundStatus() {
    if (Soundon) Soundon->setActive(IsMute);
    if (Soundoff) Soundoff->setActive(!IsMute);
    Menupage::Playbuttonsound();
}

}  // namespace vantage::game
