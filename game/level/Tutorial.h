#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Image;
}

namespace vantage::game {

// Level 1's walk through the controls. The controls only report what the
// player did (`Report`); the step table in Tutorial.cpp decides whether that
// advances `count`, which panel shows and which buttons unlock. After the
// last step every control works and the level's population comes on.
class Tutorial : public Component {
    VANTAGE_COMPONENT(Tutorial)
public:
    // What a control saw the player do.
    enum class Action {
        Looked,           // a drag of more than 10 px
        JoystickPressed,  // the joystick pressed
        FireReleased,     // the fire button let go
        Reloaded,         // a rifle started a reload
        ZoomToggled,      // the zoom button
        Jumped,           // the jump button
        CrouchedDown,     // the crouch toggle going down
        StoodUp,          // the crouch toggle coming up
    };
    static constexpr int kLastStep = 8;

    static Ref<Tutorial> Obj;

    Ref<Image> Pausebtn, Joystickbtn, Shootbtn, Zoombtn, Crouchbtn, Jumpbtn;
    int count = 0;
    std::vector<Ref<GameObject>> Alltutorialtexts;
    bool Disablejoystick = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Tells the running tutorial, if any, what the player did.
    static void Report(Action action);
    // Advances the step when `action` is what the current step asks for.
    void Done(Action action);

    void Enabletexts(int Num);
    void Disablealltexts();
    void Enableshootnow();
    void Enablezoomoutbutton();
    void EnableCrouchbutton();
    void Enabelallbuttons();

    // A locked button takes no touches and is drawn dimmed.
    static void Lock(const Ref<Image>& button, bool locked);
    static void Show(const Ref<Image>& button, bool shown);
};

}  // namespace vantage::game
