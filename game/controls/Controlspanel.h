#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class Text;
}

namespace vantage::game {

// The controls page of the pause panel and of the menu's settings pop-up: one
// row per setting, a switch or a lower and a raise button around its value. A
// change is stored at once and laid out at once.
class Controlspanel : public Component {
    VANTAGE_COMPONENT(Controlspanel)
public:
    Ref<GameObject> Panel;
    // One per setting, in the order of Controlsettings::Id.
    std::vector<Ref<Text>> Valuetexts;

    void Opencontrols();
    void Closecontrols();
    void Raisesetting(int id);
    void Lowersetting(int id);
    void Togglesetting(int id);

    // Closes the page when what it opened over goes away (the back key closes
    // the pause panel or the pop-up), so it is not found open next time.
    void update() override;

    // What a value reads as on its row: "ON", "OFF" or "120%".
    static std::string shown(int id, int value);

private:
    void step(int id, int direction);
    void refresh();
};

}  // namespace vantage::game
