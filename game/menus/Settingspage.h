#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Animator;
}

namespace vantage::game {

// The settings pop-up over the main menu: sound on or off for the whole run.
class Settingspage : public Component {
    VANTAGE_COMPONENT(Settingspage)
public:
    static Ref<Settingspage> Obj;
    // Not stored: every run starts with sound on.
    static bool IsMute;

    Ref<Animator> Setanim;
    Ref<GameObject> Soundon;   // shown while muted: turns sound on
    Ref<GameObject> Soundoff;  // shown while sound plays: turns it off

    void awake() override;
    void onDestroy() override;

    void Settingsup();
    void Soundonfunc();
    void Soundofffunc();
    void SettingsDown();
    void ShowMenunow() { SettingsDown(); }
    void Disablenow();
    void CheckSoundStatus();
};

}  // namespace vantage::game
