#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vantage {
class Animator;
class RectTransform;
class Scrollbar;
class Text;
}  // namespace vantage

namespace vantage::game {

// The row of missions: locked ones refused, an unlocked one chosen as the
// next level on the way to the weapon page.
class Missionselectionpage : public Component {
    VANTAGE_COMPONENT(Missionselectionpage)
public:
    static Ref<Missionselectionpage> Obj;

    Ref<Animator> Setanim;
    std::vector<Ref<GameObject>> Totallocks;
    std::vector<Ref<GameObject>> Totalunlocks;
    Ref<Scrollbar> _scrollrectref;
    Ref<GameObject> laoding;
    Color Colorvalue{1, 1, 1, 1};
    // The row the scroll bar moves: its place at scroll value 0 and how far
    // it travels to value 1, in canvas units.
    Ref<RectTransform> Missionrow;
    float Rowstart = 0;
    float Rowtravel = 0;

    // The coin balance on the page.
    Ref<Text> Cashtext;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void Missionselectionup();
    void MissionselectionDown();
    void Disablenow();
    void CheckAllLevels();
    void Challengeclicked(int Number);
    void ShowUpgradepage();
    void ShowMenunow();
    void Showmodenow();

    // A mission's advert pause is under way; further presses wait for it.
    bool pausing() const { return pausing_; }

private:
    Routine selectAfterPause(int Number);
    bool pausing_ = false;
};

}  // namespace vantage::game
