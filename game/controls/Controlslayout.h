#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class RectTransform;
class Text;
}  // namespace vantage

namespace vantage::game {

// Lays the heads-up controls out the player's way: mirrored left to right
// for a left-handed player, and the buttons at the chosen size. With the
// default settings it leaves every element as the scene made it.
class Controlslayout : public Component {
    VANTAGE_COMPONENT(Controlslayout)
public:
    static Ref<Controlslayout> Obj;

    // Its direct children are mirrored.
    Ref<GameObject> Mirrored;
    // Panels that point at the controls (the tutorial's): each is mirrored
    // with everything inside it, and its arrows turn to point the other way.
    std::vector<Ref<GameObject>> Mirroredpanels;
    // Children of Mirrored scaled by the button size.
    std::vector<Ref<GameObject>> Sized;

    void awake() override;
    void start() override;
    void onDestroy() override;
    // Lays the controls out again from the stored settings.
    void Applysettings();

    // Where an element goes when its parent is mirrored: the anchors swap
    // sides and the position follows, the pivot stays (the joystick's maths
    // relies on its pivot).
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    static Placement mirrored(const Placement& p);
    // An arrow text turned left for right; other texts as they are.
    static std::string mirroredArrows(const std::string& text);

private:
    struct Kept {
        Ref<RectTransform> rect;
        Placement original;
        Vec3 scale;
        bool sized;
    };
    struct KeptText {
        Ref<Text> text;
        std::string original;
    };
    void keep(GameObject& object, bool sized);
    void keepAll(GameObject& object);
    std::vector<Kept> kept_;
    std::vector<KeptText> texts_;
    bool applied_ = false;
    bool mirroredNow_ = false;
    int sizeNow_ = 100;
};

}  // namespace vantage::game
