#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/Virtualjoystick.h"
#include "game/player/playercontroller.h"

namespace vantage::game::test {

// A level scene in miniature, on a 1920 x 1080 screen: the heads-up canvas
// with its controls bound to the level controller as the scene data binds
// them, the panels, the player with a look camera, and the level tables.
// Tests press the controls with touches at their screen positions.
class LevelFixture : public ::testing::Test {
protected:
    LevelFixture();
    ~LevelFixture() override;

    // Creates everything for `level`; `setUp` adjusts objects before their start.
    void build(int level = 3);
    // One 1/60 s frame after posting `events`.
    void step(std::initializer_list<InputEvent> events = {});
    void frames(int n);
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    // Touches at the centre of the element at `path` under the canvas.
    Vec2 centreOf(const std::string& path);
    void press(const std::string& path, int64_t finger = 1);
    void release(const std::string& path, int64_t finger = 1);
    void tap(const std::string& path);

    GameObject* element(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size);
    GameObject* panel(const std::string& name, GameObject* parent, bool active);
    Text* label(const std::string& name, GameObject* parent);
    Button* button(const std::string& name, GameObject* parent, Vec2 centre, const char* op);
    EventTrigger* holdButton(const std::string& name, GameObject* parent, Vec2 centre,
                             const char* downOp, const char* upOp);
    GameObject* at(const std::string& path);
    std::string text(const Ref<Text>& t) const { return t ? t->text : "<none>"; }

    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* levelObject = nullptr;
    UIcontrol* ui = nullptr;
    playercontroller* player = nullptr;
    CameraControllesAssaults* look = nullptr;
    Virtualjoystick* joystick = nullptr;
    Slider* zoomSlider = nullptr;
    std::vector<int> rewards;
};

}  // namespace vantage::game::test
