#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerDownHandler.h"

namespace vantage::game {

// The scope's vertical magnification slider: while dragged, the knob follows
// the finger inside a band of the screen and its height gives `ZoomValue`,
// which the look camera turns into its zoomed field of view. A press on the
// slider starts a drag; the first release ends it.
class ZoomScript : public Component, public PointerDownHandler {
    VANTAGE_COMPONENT(ZoomScript)
public:
    static Ref<ZoomScript> myScript;

    Ref<GameObject> SliderObj;
    float Height_Min = 0;
    float Height_Max = 1;
    float Height_Total = 1;
    bool Touch_Enable = false;
    Vec2 Pos_Touch{0.0f};
    int ZoomValue = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onPointerDown(PointerEventData& event) override;

    // The magnification step of a knob at height `h` in the band.
    int zoomFor(float h) const;
};

}  // namespace vantage::game
