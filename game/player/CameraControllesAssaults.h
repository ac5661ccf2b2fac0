#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class UiRaycaster;
struct Touch;
}  // namespace vantage

namespace vantage::game {

class Tutorial;

// Touch-look on the player's camera: a drag anywhere but on the joystick or a
// slider turns the view, more slowly through the scope, clamped, smoothed and
// with a small breathing sway.
class CameraControllesAssaults : public Component {
    VANTAGE_COMPONENT(CameraControllesAssaults)
public:
    static Ref<CameraControllesAssaults> myScript;
    // Degrees; the rifles keep it equal to the live field of view.
    static float _targetFieldOfView;
    // Degrees per second of the field-of-view easing.
    static float speed;

    float _minYAngle = -60;
    float _maxYAngle = 30;
    float rotationY = 0;
    float rotationX = 0;
    Vec3 FinalRotWithLerp{0.0f};
    float extraXVal = 0;
    float extraYVal = 0;
    bool zoomMode = false;
    int _targetZoomVal = 40;
    bool Ignorenow = false;
    Ref<UiRaycaster> _Raycaster;
    Ref<Tutorial> _Tutorialref;
    std::vector<int> Sensitivityvalues{200, 300, 500, 600, 700, 800, 850, 900, 950, 1000, 1050};
    float screenSize = 1920;
    // Finger id of the touch that started on a slider or the joystick, or -1.
    int Ignorevalue = -1;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void ZoomCamera();
    void ExtraZoom();
    // A shot's kick: the view jumps up by about `degrees` and springs back to
    // where it was aimed within half a second.
    void Recoil(float degrees);
    // Degrees the view is kicked up right now.
    float recoil() const { return recoil_; }

    // Spring of the kick, per second: critically damped, so it never overshoots.
    static constexpr float kRecoilSpring = 14.0f;

private:
    void settleRecoil(float dt);
    void easeFieldOfView(float dt);
    void lookWith(const Touch& touch, int count);
    bool startsOnControl(Vec2 screen) const;
    void teachLooking(const Touch& touch);
    void apply();
    Vec2 tutorialStart_{0.0f};
    float recoil_ = 0;
    float recoilSpeed_ = 0;
};

}  // namespace vantage::game
