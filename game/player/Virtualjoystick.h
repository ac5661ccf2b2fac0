#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace vantage {
class Image;
}

namespace vantage::game {

class Tutorial;

// The on-screen movement stick. Its background's pivot is at the bottom-right
// corner, which the offsets of the input maths assume.
class Virtualjoystick : public Component,
                        public PointerDownHandler,
                        public DragHandler,
                        public PointerUpHandler {
    VANTAGE_COMPONENT(Virtualjoystick)
public:
    Ref<Image> Bgimage;
    Ref<Image> Joystickimage;
    // x and z in -1..1; y stays 0.
    Vec3 inputvector{0.0f};
    Ref<Tutorial> _Tutorialref;

    void start() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

    // The stick when it is off centre, else the engine's axes.
    float Horizontal() const;
    float Vertical() const;

private:
    void centre();
};

}  // namespace vantage::game
