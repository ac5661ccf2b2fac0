#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Image;
}

namespace vantage::game {

// Level 1's walk through the controls. The controls it teaches advance
// `count` themselves; this keeps the panels and the button locks.
// A minimal form: the step sequence lives with the controls.
class Tutorial : public Component {
    VANTAGE_COMPONENT(Tutorial)
public:
    static Ref<Tutorial> Obj;

    Ref<Image> Pausebtn, Joystickbtn, Shootbtn, Zoombtn, Crouchbtn, Jumpbtn;
    int count = 0;
    std::vector<Ref<GameObject>> Alltutorialtexts;
    bool Disablejoystick = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Enabletexts(int Num);
    void Disablealltexts();
    void Enableshootnow();
    void Enablezoomoutbutton();
    void EnableCrouchbutton();
    void Enabelallbuttons();

    // A locked button takes no touches.
    static void Lock(const Ref<Image>& button, bool locked);
    static void Show(const Ref<Image>& button, bool shown);
};

}  // namespace vantage::game
