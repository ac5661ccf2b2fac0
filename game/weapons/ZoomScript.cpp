/*
 * Turns a drag on the scope slider into a knob position and a whole zoom step. onPointerDown sets
 * Touch_Enable, update then follows the pointer in each frame, and a release clears the flag.
 * start must run before zoomFor is used, because it derives the height of the band from its two
 * limits.
 */
#include "game/weapons/ZoomScript.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace vantage::game {

Ref<ZoomScript> ZoomScript::myScript;

VANTAGE_REGISTER(ZoomScript, [](auto& t) {
    t.field("SliderObj", &ZoomScript::SliderObj);
    t.field("Height_Min", &ZoomScript::Height_Min);
    t.field("Height_Max", &ZoomScript::Height_Max);
    t.field("Touch_Enable", &ZoomScript::Touch_Enable);
    t.field("ZoomValue", &ZoomScript::ZoomValue);
})

namespace {

// The primary pointer (first touch, else the mouse) in viewport units of the main camera.
Vec2 pointerViewport() {
    Input& input = Input::get();
    const Vec2 pixels = input.touchCount() > 0 ? input.getTouch(0).position : input.mousePosition();
    Rect area{0, 0, float(input.screenWidth()), float(input.screenHeight())};
    if (Camera* cam = Camera::main()) area = cam->pixelRect();
    // An area without size would divide by zero below; the pointer then counts as being at the
    // origin.
    if (area.width <= 0 || area.height <= 0) return Vec2(0.0f);
    // With an area starting at x 100 and 800 wide, a pointer at pixel 500 gives 0.5.
    return Vec2((pixels.x - area.x) / area.width, (pixels.y - area.y) / area.height);
}

bool primaryReleasedThisFrame() {
    Input& input = Input::get();
    if (input.getMouseButtonUp(0)) return true;
    return input.touchCount() > 0 && (input.getTouch(0).phase == TouchPhase::Ended ||
                                      input.getTouch(0).phase == TouchPhase::Canceled);
}

}  // namespace

void ZoomScript::awake() {
    myScript = this;
}

void ZoomScript::onDestroy() {
    if (myScript.get() == this) myScript.reset();
}

void ZoomScript::start() {
    Input::get().setMultiTouchEnabled(true);
    // Worked out once, so a later change to either limit needs this sum again.
    Height_Total = Height_Max - Height_Min;
}

int ZoomScript::zoomFor(float h) const {
    // A band of no height has no steps.
    if (Height_Total == 0) return 0;
    // The step grows linearly from 0 at the bottom to 20 times Height_Max at the top, and the cast
    // drops the fraction. For a band from 0.25 to 0.75, a knob at 0.5 gives 15 * 0.25 / 0.5 = 7.5,
    // so 7.
    return int(2 * 10 * Height_Max * (h - Height_Min) / Height_Total);
}

void ZoomScript::update() {
    if (!Touch_Enable) return;
    Pos_Touch = pointerViewport();
    const float y = Pos_Touch.y;
    // Outside the band the knob stays where it is, but the drag goes on and picks it up again when
    // the pointer returns.
    if (y >= Height_Min && y <= Height_Max) {
        if (GameObject* knob = SliderObj.get()) {
            Transform& t = knob->transform();
            ZoomValue = zoomFor(t.position().y);
            t.setPosition(Vec3(t.position().x, y, 10));
        }
    }
    // Tested last, so the frame of the release still moves the knob.
    if (primaryReleasedThisFrame()) Touch_Enable = false;
}

void ZoomScript::onPointerDown(PointerEventData&) {
    Touch_Enable = true;
}

}  // namespace vantage::game
