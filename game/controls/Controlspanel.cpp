/*
 * Drives a settings page: its buttons change a stored value by one step, and the page then shows
 * the result. The raise, lower and toggle operations all go through step(), which stores first and
 * then has the layout and the accessibility options applied, followed by the value texts.
 */
#include "game/controls/Controlspanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/access/Accessoptions.h"
#include "game/controls/Controlsettings.h"
#include "game/controls/Controlslayout.h"

namespace vantage::game {

VANTAGE_REGISTER(Controlspanel, [](auto& t) {
    t.field("Panel", &Controlspanel::Panel);
    t.field("Valuetexts", &Controlspanel::Valuetexts);
    t.op("Opencontrols", &Controlspanel::Opencontrols);
    t.op("Closecontrols", &Controlspanel::Closecontrols);
    t.op("Raisesetting", &Controlspanel::Raisesetting);
    t.op("Lowersetting", &Controlspanel::Lowersetting);
    t.op("Togglesetting", &Controlspanel::Togglesetting);
})

std::string Controlspanel::shown(int id, int value) {
    if (id < 0 || id >= Controlsettings::Count) return "";
    if (Controlsettings::of(Controlsettings::Id(id)).onOff()) return value ? "ON" : "OFF";
    return std::to_string(value) + "%";
}

void Controlspanel::Opencontrols() {
    if (GameObject* p = Panel.get()) p->setActive(true);
    // Values may have changed since the page was last shown, so the texts are read afresh.
    refresh();
}

void Controlspanel::Closecontrols() {
    if (GameObject* p = Panel.get()) p->setActive(false);
}

void Controlspanel::Raisesetting(int id) {
    step(id, 1);
}

void Controlspanel::Lowersetting(int id) {
    step(id, -1);
}

void Controlspanel::Togglesetting(int id) {
    // The range is tested before on(), which would index the table with the id. An on switch steps
    // down from 1 to 0, an off one up to 1.
    if (id >= 0 && id < Controlsettings::Count)
        step(id, Controlsettings::on(Controlsettings::Id(id)) ? -1 : 1);
}

void Controlspanel::update() {
    GameObject* p = Panel.get();
    // Active itself but not in the hierarchy means that a parent has been hidden.
    if (p && p->activeSelf() && !p->activeInHierarchy()) p->setActive(false);
}

void Controlspanel::step(int id, int direction) {
    if (id < 0 || id >= Controlsettings::Count) {
        Log::error("controls: no setting ", id);
        return;
    }
    const auto which = Controlsettings::Id(id);
    const Controlsettings::Setting& s = Controlsettings::of(which);
    // set() clamps, so raising a button size of 140 asks for 145 and stores 140.
    Controlsettings::set(which, Controlsettings::get(which) + direction * s.step);
    // The layout reads the stored settings, so this must follow set(). Without a layout present
    // the value is still stored.
    if (Controlslayout* layout = Controlslayout::Obj.get()) layout->Applysettings();
    applyAccessoptions();
    refresh();
}

void Controlspanel::refresh() {
    // Stops at the shorter of the two, so a page may have fewer texts than there are settings.
    for (size_t i = 0; i < Valuetexts.size() && i < size_t(Controlsettings::Count); ++i)
        if (Text* t = Valuetexts[i].get())
            t->text = shown(int(i), Controlsettings::get(Controlsettings::Id(i)));
}

}  // namespace vantage::game
