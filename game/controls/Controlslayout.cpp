/*
 * Mirrors and resizes interface elements from the stored control settings. start() records the
 * original placement, scale and arrow texts, and Applysettings() computes the layout from those
 * records rather than from what is on screen, so repeated changes do not add up and switching back
 * restores the scene's values. The recording must come first, since Applysettings() touches
 * nothing that was not recorded.
 */
#include "game/controls/Controlslayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/Controlsettings.h"

namespace vantage::game {

Ref<Controlslayout> Controlslayout::Obj;

VANTAGE_REGISTER(Controlslayout, [](auto& t) {
    t.field("Mirrored", &Controlslayout::Mirrored);
    t.field("Mirroredpanels", &Controlslayout::Mirroredpanels);
    t.field("Sized", &Controlslayout::Sized);
    t.op("Applysettings", &Controlslayout::Applysettings);
})

Controlslayout::Placement Controlslayout::mirrored(const Placement& p) {
    Placement m = p;
    // The new minimum comes from the old maximum, which keeps them in order: 0 to 0.25 becomes
    // 0.75 to 1. For the position, a pivot of 0, width 200 and offset 30 give -200 - 30 = -230, so
    // the right edge ends 30 inside the other side.
    m.anchorMin.x = 1 - p.anchorMax.x;
    m.anchorMax.x = 1 - p.anchorMin.x;
    // The pivot's distance from the rectangle's mirrored edge is kept.
    m.anchoredPosition.x = (2 * p.pivot.x - 1) * p.sizeDelta.x - p.anchoredPosition.x;
    return m;
}

void Controlslayout::awake() {
    Obj = this;
}

void Controlslayout::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

std::string Controlslayout::mirroredArrows(const std::string& text) {
    // The arrows the panels use, each with its mirror image.
    static const std::pair<std::string_view, std::string_view> kPairs[] = {
        {"\u2192", "\u2190"}, {"\u2190", "\u2192"}, {"\u2198", "\u2199"},
        {"\u2199", "\u2198"}, {"\u2197", "\u2196"}, {"\u2196", "\u2197"}};
    for (const auto& [from, to] : kPairs)
        if (text == from) return std::string(to);
    return text;
}

void Controlslayout::keep(GameObject& object, bool sized) {
    if (auto* r = object.getComponent<RectTransform>())
        kept_.push_back({r,
                         {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta},
                         object.transform().localScale(),
                         sized});
}

// Takes in the panel itself and its whole subtree, since turning the panel alone would leave its
// contents in their old order inside it.
void Controlslayout::keepAll(GameObject& object) {
    keep(object, false);
    // Only the arrows: the panel's other texts stay whatever the game writes.
    if (auto* t = object.getComponent<Text>(); t && mirroredArrows(t->text) != t->text)
        texts_.push_back({t, t->text});
    for (Transform* child : object.transform().children())
        keepAll(child->gameObject());
}

void Controlslayout::start() {
    if (GameObject* root = Mirrored.get())
        for (Transform* child : root->transform().children()) {
            bool sized = false;
            for (const auto& object : Sized)
                sized = sized || object.get() == &child->gameObject();
            keep(child->gameObject(), sized);
        }
    for (const auto& panel : Mirroredpanels)
        if (GameObject* p = panel.get()) keepAll(*p);
    Applysettings();
}

void Controlslayout::Applysettings() {
    const bool mirror = Controlsettings::on(Controlsettings::Lefthanded);
    const int size = Controlsettings::get(Controlsettings::Buttonsize);
    // applied_ lets the first call through even when the settings equal the members' starting
    // values.
    if (applied_ && mirror == mirroredNow_ && size == sizeNow_) return;
    applied_ = true;
    mirroredNow_ = mirror;
    sizeNow_ = size;
    const float factor = float(size) / 100.0f;
    for (const Kept& k : kept_) {
        RectTransform* r = k.rect.get();
        if (!r) continue;
        Placement p = mirror ? mirrored(k.original) : k.original;
        // With factor 1.2, pivot 0 and width 100 the shift is -0.5 * 100 * 0.2 = -10. The centre,
        // which growth alone would move from 50 to 60, stays at 50.
        if (k.sized) {
            // About its centre, not its pivot: the joystick's pivot is a
            // corner, and the layout leaves room around each centre.
            p.anchoredPosition += (p.pivot - Vec2(0.5f)) * p.sizeDelta * (factor - 1);
            r->transform().setLocalScale(Vec3(k.scale.x * factor, k.scale.y * factor, k.scale.z));
        }
        // Pivot and sizeDelta are not written back, because neither mirroring nor sizing changes
        // them.
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->anchoredPosition = p.anchoredPosition;
    }
    for (const KeptText& k : texts_)
        if (Text* t = k.text.get()) t->text = mirror ? mirroredArrows(k.original) : k.original;
}

}  // namespace vantage::game
