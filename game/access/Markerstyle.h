#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// The marker over an enemy, drawn in the shape of the enemy's kind so that it
// reads without its colour: a pin over a plain enemy, a cross over one who
// fires back, a disc over a bomb carrier, a bar and dot over a hostage taker.
// The colour comes from one of two palettes; the colour-blind one changes the
// colours only, never a shape.
class Markerstyle : public Component {
    VANTAGE_COMPONENT(Markerstyle)
public:
    enum Kind { Enemy, Shooter, Bomber, Taker, Kinds };

    // One per kind, in kind order: the shape's object and its two colours.
    std::vector<Ref<GameObject>> Shapes;
    std::vector<Color> Colours;
    std::vector<Color> Safecolours;

    void onEnable() override;

    // Shows the shape of the character's kind in the palette chosen now.
    void apply();
    // Every marker of the world again, after the palette setting changed.
    static void applyAll();

    // The kind of the character this marker stands over (its parent's).
    Kind kind() const;

private:
    Color colourOf(Kind k) const;
};

}  // namespace vantage::game
