#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace vantage {

class RectTransform;
class UiDrawList;

// Base of everything an interface draws. `raycastTarget` decides whether the
// element takes pointer events; a graphic that is not one lets them through.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void awake() override;

    RectTransform* rectTransform() const;
    // Runtime tint from transitions (buttons), multiplied into the colour.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    Color drawColor() const;
    void setAlpha(float a) { color.a = a; }

    // Whether a screen point hits this element (its rectangle by default).
    virtual bool hitTest(Vec2 screen) const;
    // Appends what the renderer must draw for this element.
    virtual void draw(UiDrawList& list) const = 0;

protected:
    // The authored fields, for the registration of each graphic.
    template <typename T>
    static void describeGraphic(TypeBuilder<T>& t) {
        t.field("color", static_cast<Color T::*>(&T::color));
        t.field("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
    }

private:
    Color tint_ = Color::white();
};

}  // namespace vantage
