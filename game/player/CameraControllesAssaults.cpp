/*
 * Turns touch drags into yaw and pitch once per physics step and eases the field of view. Each
 * step adds the drags to rotationX (yaw) and rotationY (pitch), smooths them into
 * FinalRotWithLerp, settles the recoil spring and writes the sum to the transform. Recoil is kept
 * apart from the aim, so a kick leaves no lasting change in it. The zoom methods only set the
 * static _targetFieldOfView: the camera follows over later steps, but look speed and pitch limits
 * use the target at once.
 */
#include "game/player/CameraControllesAssaults.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Registry.h"
#include "engine/core/StableMath.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRaycaster.h"
#include "game/controls/Controlsettings.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/Tutorial.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/ZoomScript.h"

namespace vantage::game {

Ref<CameraControllesAssaults> CameraControllesAssaults::myScript;
float CameraControllesAssaults::_targetFieldOfView = 60;
float CameraControllesAssaults::speed = 20;

VANTAGE_REGISTER(CameraControllesAssaults, [](auto& t) {
    t.field("_minYAngle", &CameraControllesAssaults::_minYAngle);
    t.field("_maxYAngle", &CameraControllesAssaults::_maxYAngle);
    t.field("rotationY", &CameraControllesAssaults::rotationY);
    t.field("rotationX", &CameraControllesAssaults::rotationX);
    t.field("extraXVal", &CameraControllesAssaults::extraXVal);
    t.field("extraYVal", &CameraControllesAssaults::extraYVal);
    t.field("_targetZoomVal", &CameraControllesAssaults::_targetZoomVal);
    t.field("_Raycaster", &CameraControllesAssaults::_Raycaster);
    t.field("Sensitivityvalues", &CameraControllesAssaults::Sensitivityvalues);
    t.op("ZoomCamera", &CameraControllesAssaults::ZoomCamera);
    t.op("ExtraZoom", &CameraControllesAssaults::ExtraZoom);
})

namespace {

Camera* cameraOf(GameObject& g) {
    return g.getComponent<Camera>();
}
// Without a camera this returns the target itself, so the easing finds nothing to do.
float fieldOfView(const Camera* c) {
    return c ? c->fieldOfView : CameraControllesAssaults::_targetFieldOfView;
}
void setFieldOfView(Camera* c, float degrees) {
    if (c) c->fieldOfView = degrees;
}

// Matches part of a name, so "Fill Area" counts as a control as well as "Fill".
bool namesAControl(const std::string& name) {
    for (const char* word : {"Joystick", "Slider", "Fill", "Handle"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Looking through the scope: the zoom button's state or the held zoom key.
bool scopedNow() {
    return UIcontrol::Enablezoom || Input::get().getKey(Key::Z);
}

// Without a ZoomScript the result is 0, which leaves _targetZoomVal as the zoomed field of view.
int zoomValue() {
    return ZoomScript::myScript ? ZoomScript::myScript->ZoomValue : 0;
}

}  // namespace

void CameraControllesAssaults::awake() {
    myScript = this;
    Ignorenow = false;
}

void CameraControllesAssaults::onDestroy() {
    if (myScript.get() == this) myScript.reset();
}

void CameraControllesAssaults::start() {
    transform().setLocalEulerAngles(Vec3(extraXVal - rotationY, rotationX + extraYVal, 0));
    _targetFieldOfView = 60;
    speed = 20;
    Input& input = Input::get();
    input.setMultiTouchEnabled(true);
    // Drags are measured against the longer side, so the look speed is the same in either
    // orientation.
    screenSize = float(std::max(input.screenWidth(), input.screenHeight()));
    // The opening aim. FinalRotWithLerp is not set here, so the view swings to this aim over the
    // first steps instead of starting on it.
    if (UIcontrol::Levelselected == 5) {
        rotationY = -3;
        rotationX = 10;
    } else {
        rotationY = -40;
        rotationX = 15;
    }
    _Tutorialref = Tutorial::Obj;
}

void CameraControllesAssaults::fixedUpdate() {
    // While paused or ignored, nothing moves: easing, look, sway and recoil all wait.
    if (Time::timeScale() == 0 || Ignorenow) return;
    const float dt = Time::fixedDeltaTime();
    easeFieldOfView(dt);

    // The step's own view of the touches: no press, lift or pixel of a drag
    // is lost in a frame that runs no step, or counted twice in one that
    // runs several.
    const auto& touches = Input::get().stepTouches();
    // Fingers, not contacts: one lifted and pressed again is still one finger.
    std::vector<int> fingers;
    // Entries with finger ids 0, 0, 1 make a count of 2. The count multiplies the turn in
    // lookWith, so counting a finger twice would double its speed.
    for (const Touch& touch : touches)
        if (std::find(fingers.begin(), fingers.end(), touch.fingerId) == fingers.end())
            fingers.push_back(touch.fingerId);
    const int count = int(fingers.size());
    for (const Touch& touch : touches)
        lookWith(touch, count);

    // Yaw is limited here, once all touches are added; pitch is limited in lookWith after each
    // touch.
    rotationX = std::clamp(rotationX, -90.0f, 90.0f);
    const float now = float(Time::time());
    // Reduced motion: no breathing sway.
    const bool still = Controlsettings::on(Controlsettings::Reducedmotion);
    // Sine and cosine together trace a tiny circle, at most 0.01 degrees from the aim on either
    // axis.
    extraXVal = still ? 0.0f : stable::sin(now) / 100;
    extraYVal = still ? 0.0f : stable::cos(now) / 100;
    // A step of 0.02 s closes 8% of the remaining gap. The clamp stops steps longer than 0.25 s
    // from overshooting the aim.
    const float t = std::clamp(4 * dt, 0.0f, 1.0f);
    FinalRotWithLerp.x += (rotationX - FinalRotWithLerp.x) * t;
    FinalRotWithLerp.y += (rotationY - FinalRotWithLerp.y) * t;
    settleRecoil(dt);
    apply();
}

// Gives the spring speed, not an offset, so the view rises smoothly. A kick of 2 degrees adds 2 *
// 14 * 2.718, about 76 degrees per second, and peaks after 1/14 s. Kicks add up when shots follow
// quickly.
void CameraControllesAssaults::Recoil(float degrees) {
    // The peak of a critically damped spring started at rest with speed v is
    // v / (spring * e).
    recoilSpeed_ += degrees * kRecoilSpring * 2.7182818f;
}

void CameraControllesAssaults::settleRecoil(float dt) {
    if (recoil_ == 0 && recoilSpeed_ == 0) return;
    const float w = kRecoilSpring;
    // The first term pulls back to the aim, the second damps. The speed is updated before the
    // position that uses it, which keeps this stepwise spring stable.
    recoilSpeed_ += (-w * w * recoil_ - 2 * w * recoilSpeed_) * dt;
    recoil_ += recoilSpeed_ * dt;
    // At rest again: exactly where the view was aimed.
    if (std::abs(recoil_) < 1e-4f && std::abs(recoilSpeed_) < 1e-3f) recoil_ = recoilSpeed_ = 0;
}

void CameraControllesAssaults::easeFieldOfView(float dt) {
    auto* camera = cameraOf(gameObject());
    const float f = fieldOfView(camera);
    const float target = _targetFieldOfView;
    if (f == target) return;
    // From 60 to 40 at speed 20, a 0.02 s step takes off 0.4 degrees, about a second in all.
    // Within one degree the value snaps to the target; without that band, steps would pass it and
    // swing back and forth.
    if (f > target + 1)
        setFieldOfView(camera, f - speed * dt);
    else if (f < target - 1)
        setFieldOfView(camera, f + speed * dt);
    else
        setFieldOfView(camera, target);
}

// Looks at everything under the point, not just the topmost hit, so a control covered by another
// element still counts.
bool CameraControllesAssaults::startsOnControl(Vec2 screen) const {
    std::vector<UiRaycaster::Hit> hits;
    if (_Raycaster)
        _Raycaster->raycast(screen, hits);
    else
        UiRaycaster::raycastAll(screen, hits);
    return std::any_of(hits.begin(), hits.end(), [](const UiRaycaster::Hit& h) {
        return h.object && namesAControl(h.object->name());
    });
}

void CameraControllesAssaults::lookWith(const Touch& touch, int count) {
    // Checked in every phase but the end, so a drag that wanders onto a control stops turning the
    // view too. Position minus delta gives the point where a moving press began.
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // A press that moved before the step saw it is also checked where it went down.
    const bool onControl = !ended && (startsOnControl(touch.position) ||
                                      (touch.phase == TouchPhase::Began &&
                                       startsOnControl(touch.position - touch.deltaPosition)));
    // Kept by finger, not by place in the list: the list shifts when an
    // earlier finger lifts.
    if (onControl) Ignorevalue = touch.fingerId;

    if (touch.fingerId != Ignorevalue) {
        // Degrees per pixel: with field of view 60, a 1920 screen, one finger, turn 600 and look
        // factor 1, scale is 0.3125, so 100 pixels turn about 31 degrees. A field of view of 20
        // cuts that to a third, which steadies the scope.
        const float f = _targetFieldOfView;
        const int sensitivity =
            std::clamp(Checkslidervalue::Sensitivityvalue, 0, int(Sensitivityvalues.size()) - 1);
        const float turn =
            Sensitivityvalues.empty() ? 0.0f : float(Sensitivityvalues[size_t(sensitivity)]);
        // The player's own look speed and invert, on top of the slider's.
        const float scale = 1 / screenSize * f / 40 * float(count) / 1.5f * turn *
                            Controlsettings::lookFactor(scopedNow());
        rotationX += touch.deltaPosition.x * scale;
        rotationY += touch.deltaPosition.y * scale * Controlsettings::verticalSign();
    }
    // Released only after the turn test above, so the last movement of an ignored finger does not
    // turn the view either.
    if (touch.fingerId == Ignorevalue && ended) Ignorevalue = -1;

    const float f = _targetFieldOfView;
    // The limits shift with zoom: -58.5 to 33 at a field of view of 60, -59 to 32 at 40.
    rotationY = std::clamp(rotationY, _minYAngle + f / 40, _maxYAngle + f / 20);
    teachLooking(touch);
}

void CameraControllesAssaults::teachLooking(const Touch& touch) {
    Tutorial* tutorial = _Tutorialref.get();
    if (!tutorial) return;
    if (touch.phase == TouchPhase::Began) {
        tutorialStart_ = touch.deltaPosition;
    } else if (touch.phase == TouchPhase::Moved &&
               glm::length(touch.deltaPosition - tutorialStart_) > 10) {
        tutorial->Done(Tutorial::Action::Looked);
    }
}

// Pitch and recoil are both subtracted, so a kick looks like a rise in rotationY without changing
// it.
void CameraControllesAssaults::apply() {
    transform().setLocalEulerAngles(
        Vec3(extraXVal - FinalRotWithLerp.y - recoil_, FinalRotWithLerp.x + extraYVal, 0));
}

// Toggles the scope. With _targetZoomVal 40 and a zoom value of 25 the target is 15; leaving sets
// 40, not the 60 that start uses.
void CameraControllesAssaults::ZoomCamera() {
    if (!zoomMode) {
        zoomMode = true;
        _targetFieldOfView = float(_targetZoomVal - zoomValue());
    } else {
        zoomMode = false;
        _targetFieldOfView = 40;
    }
}

// Recomputes the target from the current zoom value and leaves zoomMode alone.
void CameraControllesAssaults::ExtraZoom() {
    _targetFieldOfView = float(_targetZoomVal - zoomValue());
}

}  // namespace vantage::game
