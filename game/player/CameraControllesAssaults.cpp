#include "game/player/CameraControllesAssaults.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRaycaster.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/Tutorial.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/ZoomScript.h"

#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"
#define VANTAGE_HAS_CAMERA 1
#endif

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

#ifdef VANTAGE_HAS_CAMERA
Camera* cameraOf(GameObject& g) {
    return g.getComponent<Camera>();
}
float fieldOfView(const Camera* c) {
    return c ? c->fieldOfView : CameraControllesAssaults::_targetFieldOfView;
}
void setFieldOfView(Camera* c, float degrees) {
    if (c) c->fieldOfView = degrees;
}
#else
// Until the renderer lands there is no camera to zoom.
struct NoCamera {};
NoCamera* cameraOf(GameObject&) {
    return nullptr;
}
float fieldOfView(const NoCamera*) {
    return CameraControllesAssaults::_targetFieldOfView;
}
void setFieldOfView(NoCamera*, float) {}
#endif

bool namesAControl(const std::string& name) {
    for (const char* word : {"Joystick", "Slider", "Fill", "Handle"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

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
    screenSize = float(std::max(input.screenWidth(), input.screenHeight()));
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
    if (Time::timeScale() == 0 || Ignorenow) return;
    const float dt = Time::fixedDeltaTime();
    easeFieldOfView(dt);

    const auto& touches = Input::get().touches();
    const int count = int(touches.size());
    for (int i = 0; i < count; ++i)
        lookWith(touches[size_t(i)], i, count);
    std::erase_if(lastPosition_, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == entry.first; });
    });

    rotationX = std::clamp(rotationX, -90.0f, 90.0f);
    const float now = float(Time::time());
    extraXVal = std::sin(now) / 100;
    extraYVal = std::cos(now) / 100;
    const float t = std::clamp(4 * dt, 0.0f, 1.0f);
    FinalRotWithLerp.x += (rotationX - FinalRotWithLerp.x) * t;
    FinalRotWithLerp.y += (rotationY - FinalRotWithLerp.y) * t;
    apply();
}

void CameraControllesAssaults::easeFieldOfView(float dt) {
    auto* camera = cameraOf(gameObject());
    const float f = fieldOfView(camera);
    const float target = _targetFieldOfView;
    if (f == target) return;
    if (f > target + 1)
        setFieldOfView(camera, f - speed * dt);
    else if (f < target - 1)
        setFieldOfView(camera, f + speed * dt);
    else
        setFieldOfView(camera, target);
}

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

Vec2 CameraControllesAssaults::movementOf(const Touch& touch) {
    auto it = lastPosition_.find(touch.fingerId);
    const Vec2 from = it != lastPosition_.end() ? it->second : touch.position - touch.deltaPosition;
    lastPosition_[touch.fingerId] = touch.position;
    return touch.position - from;
}

void CameraControllesAssaults::lookWith(const Touch& touch, int index, int count) {
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (!ended && startsOnControl(touch.position)) Ignorevalue = index;

    const Vec2 moved = movementOf(touch);
    if (index != Ignorevalue) {
        const float f = _targetFieldOfView;
        const int sensitivity =
            std::clamp(Checkslidervalue::Sensitivityvalue, 0, int(Sensitivityvalues.size()) - 1);
        const float turn =
            Sensitivityvalues.empty() ? 0.0f : float(Sensitivityvalues[size_t(sensitivity)]);
        const float scale = 1 / screenSize * f / 40 * float(count) / 1.5f * turn;
        rotationX += moved.x * scale;
        rotationY += moved.y * scale;
    }
    if (index == Ignorevalue && ended) Ignorevalue = -1;

    const float f = _targetFieldOfView;
    rotationY = std::clamp(rotationY, _minYAngle + f / 40, _maxYAngle + f / 20);
    teachLooking(touch);
}

void CameraControllesAssaults::teachLooking(const Touch& touch) {
    Tutorial* tutorial = _Tutorialref.get();
    if (!tutorial || tutorial->count != 0) return;
    if (touch.phase == TouchPhase::Began) {
        tutorialStart_ = touch.deltaPosition;
    } else if (touch.phase == TouchPhase::Moved &&
               glm::length(touch.deltaPosition - tutorialStart_) > 10) {
        tutorial->count = 1;
        tutorial->Enabletexts(1);
    }
}

void CameraControllesAssaults::apply() {
    transform().setLocalEulerAngles(
        Vec3(extraXVal - FinalRotWithLerp.y, FinalRotWithLerp.x + extraYVal, 0));
}

void CameraControllesAssaults::ZoomCamera() {
    if (!zoomMode) {
        zoomMode = true;
        _targetFieldOfView = float(_targetZoomVal - zoomValue());
    } else {
        zoomMode = false;
        _targetFieldOfView = 40;
    }
}

void CameraControllesAssaults::ExtraZoom() {
    _targetFieldOfView = float(_targetZoomVal - zoomValue());
}

}  // namespace vantage::game
