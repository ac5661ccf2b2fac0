/*
 * Gives controls a shared press state and a colour tint that follows it. A derived control that
 * overrides onEnable, update or the pointer handlers has to call the versions here as well, or the
 * tint stops following its state. The colours and the interactable flag are plain public fields,
 * so changes to them are noticed by polling in update.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace vantage {

enum class Transition { None, ColorTint };

// Base of the controls: interactable or not, and a colour tint of the target
// graphic for normal, pressed and disabled (fading over `fadeDuration` of
// real time). Non-interactable controls ignore pointers.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    struct Colors {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        // Scales alpha along with the colour: 0.5 on an opaque white gives a half-transparent
        // grey.
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;

        static void describe(FieldList<Colors>& l) {
            l.field("normalColor", &Colors::normalColor);
            l.field("highlightedColor", &Colors::highlightedColor);
            l.field("pressedColor", &Colors::pressedColor);
            l.field("disabledColor", &Colors::disabledColor);
            l.field("colorMultiplier", &Colors::colorMultiplier);
            l.field("fadeDuration", &Colors::fadeDuration);
        }
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Colors colors;
    Ref<Graphic> targetGraphic;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

    // Stores the flag and nothing more; the tint starts to change at the next update.
    void setInteractable(bool on) { interactable = on; }
    bool isInteractable() const { return interactable; }
    bool isPressed() const { return pressed_; }
    Color targetTint() const;

protected:
    // The authored fields, for the registration of each control.
    template <typename T>
    static void describeSelectable(TypeBuilder<T>& t) {
        // &T::interactable has the type of a pointer to a Selectable member, so the cast makes it
        // a member pointer of T, the type being registered.
        t.field("interactable", static_cast<bool T::*>(&T::interactable));
        t.field("transition", static_cast<Transition T::*>(&T::transition));
        t.field("colors", static_cast<Colors T::*>(&T::colors));
        t.field("targetGraphic", static_cast<Ref<Graphic> T::*>(&T::targetGraphic));
    }
    void applyTint(bool instant);

private:
    bool pressed_ = false;
    Color fadeFrom_, fadeTo_;
    // Seconds of real time into the fade; at or above fadeDuration no fade is running.
    float fadeElapsed_ = 0;
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::Transition, "None", "ColorTint")
